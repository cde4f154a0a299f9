// The frame's menus, accelerators and Standard toolbar: every command with its enable
// and tick rule, in the order the menus show them.
#include "app/CMainFrame.h"

#include <QAction>
#include <iterator>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QWhatsThis>

#include "app/CModuscanApp.h"
#include "app/CommandTable.h"
#include "app/PaneLayout.h"
#include "app/Preferences.h"
#include "app/ui/AppearanceCommands.h"
#include "app/ui/CommandGlyphs.h"
#include "app/ui/InstrumentLogDock.h"
#include "capture/ui/ToolBarSet.h"
#include "counter/CaptureType.h"
#include "counter/ui/CSettingsSummaryDialog.h"
#include "counter/ui/SettingsFileDialogs.h"
#include "instrument/ui/CTimeoutDialog.h"
#include "plotcore/Cursor.h"
#include "analysis/ui/CStabilityGraphView.h"
#include "plotcore/ViewData.h"
#include "plotcore/ui/CSingleGraphView.h"
#include "plotcore/ui/Graph.h"

void CMainFrame::CreateMenus()
{
    using Keys = QList<QKeySequence>;
    const CommandTable::Rule idle = [this] { return !busy_.load(); };
    const CommandTable::Rule online = [this] { return !busy_.load() && IsConnected(); };
    const CommandTable::Rule withData = [this] { return !busy_.load() && HasData(); };
    const CommandTable::Rule always;

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    open_ = commands_.Add(file, "&Open...", [this] { OnFileOpen(); }, idle, {}, {Qt::CTRL | Qt::Key_O});
    commands_.Add(file, "&Import...", [this] { OnFileImport(); }, idle);
    saveAs_ = commands_.Add(file, "&Save As...", [this] { OnFileSaveAs(); }, withData, {}, {Qt::CTRL | Qt::Key_S});
    file->addSeparator();
    commands_.Add(file, "Load Settings...", [this] {
        if (!busy_.load() && IsConnected() && RunLoadSettingsCommand(this))
            bars_->UpdateData(false);
    }, online);
    commands_.Add(file, "Save Settings...", [this] {
        if (!busy_.load() && IsConnected())
            RunSaveSettingsCommand(this);
    }, online);
    file->addSeparator();
    print_ = commands_.Add(file, "&Print...", [this] {
        if (!busy_.load() && HasData())
            OnPrint(this, *panes_, infoPane_);
    }, withData, {}, {Qt::CTRL | Qt::Key_P});
    commands_.Add(file, "P&age Setup...", [this] { OnPageSetup(this); });
    CreateExportMenu(file);
    recentSeparator_ = file->addSeparator();
    for (int i = 0; i < RecentFiles::kEntries; ++i) {
        QAction* action = new QAction(this);
        connect(action, &QAction::triggered, this, [this, i] { OnRecentFile(i); });
        file->insertAction(recentSeparator_, action);
        commands_.Track(action, idle);
        recentActions_.push_back(action);
    }
    commands_.Add(file, "E&xit", [this] { close(); });

    QMenu* instrument = menuBar()->addMenu(QStringLiteral("&Instrument"));
    connect_ = commands_.Add(instrument, "Connect", [this] { OnConnect(); }, idle);
    commands_.Add(instrument, "Connect to &Address...", [this] { OnConnectToAddress(); }, idle);
    commands_.Add(instrument, "&Setup...", [this] { OnCounterSetup(0); }, online, {}, {Qt::CTRL | Qt::Key_U});
    commands_.Add(instrument, "Settings Summary...", [this] {
        if (!busy_.load() && IsConnected())
            ShowSettingsSummary(this);
    }, online);
    commands_.Add(instrument, "GPI&B/USB Timeout...", [this] {
        if (busy_.load() || (!app_.Interfaces().Gpib() && !app_.Interfaces().Network()))
            return;
        CTimeoutDialog dialog(app_.Interfaces(), this);
        dialog.exec();
    }, [this] { return !busy_.load() && (app_.Interfaces().Gpib() || app_.Interfaces().Network()); }, {},
        {Qt::CTRL | Qt::Key_B});
    commands_.Add(instrument, "&Load &Defaults", [this] { OnLoadDefaults(); }, online, {}, {Qt::CTRL | Qt::Key_D});

    QMenu* capture = menuBar()->addMenu(QStringLiteral("&Capture"));
    auto addCapture = [&](const char* text, CaptureType type, Keys keys = {}) {
        return commands_.Add(capture, text, [this, type] { StartCapture(type); },
                             [this, type] { return !busy_.load() && CaptureAvailable(type); }, {}, keys);
    };
    addCapture("&Free Running", CaptureFreeRunning, {Qt::Key_F3});
    addCapture("&Repetitive Sampling", CaptureRepetitive, {Qt::Key_F4});
    addCapture("&Waveform", CaptureWaveform, {Qt::Key_F5});
    addCapture("Raw &Timestamp", CaptureRawTimestamp);
    addCapture("Totalize", CaptureTotalize);
    capture->addSeparator();
    startSelected_ = commands_.Add(capture, "Start selected capturing", [this] { StartCapture(bars_->SelectedType()); },
                                   online);
    abort_ = commands_.Add(capture, "Abort current capturing", [this] { OnAbort(); }, [this] { return busy_.load(); },
                           {}, {Qt::Key_Escape});
    capture->addSeparator();
    addCapture("&Measurement Readout...", CaptureMeasurementReadout, {Qt::Key_F10});
    addCapture("Signal Readout...", CaptureSignalReadout);
    commands_.Add(capture, "&Continuous", [this] { bars_->SetContinuous(!accessor_->GetContinuous()); }, online,
                  [this] { return accessor_->GetContinuous(); }, {Qt::Key_F2});
    commands_.Add(capture, "&Settings...", [this] { OnCaptureSettings(); }, online, {}, {Qt::CTRL | Qt::Key_R});

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    const struct { const char* text; GraphKind kind; Qt::Key key; } kinds[] = {
        {"&Source Data", GraphSource, Qt::Key_F9},
        {"&Histogram", GraphHistogram, Qt::Key_F6},
        {"S&pectrum", GraphSpectrum, Qt::Key_F7},
        {"S&mooth", GraphSmooth, Qt::Key_F8},
        {"S&tability", GraphStability, Qt::Key_F11},
    };
    // The Standard toolbar has the first four (the stability kind is in the menu only).
    for (const auto& k : kinds) {
        QAction* action = commands_.Add(tools, k.text, [this, kind = k.kind] { ShowKind(kind); }, idle,
                                        [this, kind = k.kind] { return panes_->ActiveKind() == kind; }, {k.key});
        if (k.kind != GraphStability)
            kindActions_.push_back(action);
    }
    commands_.Add(tools, "&Options...", [this] {
        if (!busy_.load())
            OnToolsOptions(this, *panes_);
        RefreshTitle();
    }, idle, {}, {Qt::CTRL | Qt::Key_A});

    QMenu* graph = menuBar()->addMenu(QStringLiteral("&Graph"));
    QMenu* cursorStyle = graph->addMenu(QStringLiteral("C&ursor Style"));
    const struct { const char* text; int style; } cursors[] = {
        {"&Small Rectangle", Cursor::StyleRect}, {"&Medium Circle", Cursor::StyleCircle}, {"&Large Cross", Cursor::StyleCross}};
    for (const auto& c : cursors)
        commands_.Add(cursorStyle, c.text, [this, style = c.style] {
            Cursor::SetStyle(style);
            RedrawGraphs();
        }, always, [style = c.style] { return Cursor::Style() == style; });
    QMenu* drawStyle = graph->addMenu(QStringLiteral("&Data Draw Style"));
    const struct { const char* text; int style; } draws[] = {
        {"&Lines", ViewData::DrawLines}, {"&Dots", ViewData::DrawDots}, {"Dots&+Lines", ViewData::DrawDotsAndLines}};
    for (const auto& d : draws)
        commands_.Add(drawStyle, d.text, [this, style = d.style] {
            if (!ViewData::SetDrawStyle(style))
                return;
            for (GraphKind kind : {GraphSource, GraphSmooth})
                if (QWidget* v = panes_->ViewOfKind(kind))
                    v->update();
        }, always, [style = d.style] { return ViewData::GetDrawStyle() == style; });
    commands_.Add(graph, "&Color Theme...", [this] { OnColorTheme(this, *panes_); });
    graph->addSeparator();
    const CommandTable::Rule zoomable = [this] {
        auto* active = qobject_cast<CSingleGraphView*>(panes_->ActiveView());
        return !busy_.load() && active && active->DataValid() && active->GetXAutoRange();
    };
    zoomIn_ = commands_.Add(graph, "Zoom-In", [this] { OnZoom(true); }, zoomable, {},
                            {QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus), Qt::Key_Plus, Qt::SHIFT | Qt::Key_Plus,
                             Qt::Key_Equal, QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus),
                             Qt::CTRL | Qt::Key_Plus, Qt::CTRL | Qt::SHIFT | Qt::Key_Plus, Qt::CTRL | Qt::Key_Equal});
    zoomOut_ = commands_.Add(graph, "Zoom-Out", [this] { OnZoom(false); }, zoomable, {},
                             {QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus), Qt::Key_Minus,
                              QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus), Qt::CTRL | Qt::Key_Minus});
    const auto history = [this](bool back) -> CommandTable::Rule {
        return [this, back] {
            auto* active = qobject_cast<CSingleGraphView*>(panes_->ActiveView());
            return !busy_.load() && active && (back ? active->GetGraph().CanZoomBack() : active->GetGraph().CanZoomForward());
        };
    };
    for (bool back : {true, false})
        commands_.Add(graph, back ? "Zoom &Back" : "Zoom For&ward", [this, back] {
            if (auto* active = qobject_cast<CSingleGraphView*>(panes_->ActiveView()))
                active->ExecuteCommand(back ? ID_GRAPH_ZOOM_BACK : ID_GRAPH_ZOOM_FORWARD);
        }, history(back), {}, {back ? Qt::ALT | Qt::Key_Left : Qt::ALT | Qt::Key_Right, back ? Qt::Key_Back : Qt::Key_Forward});
    graph->addSeparator();
    commands_.Add(graph, "C&lear All", [this] { OnClearAll(); }, withData);
    graph->addSeparator();
    const CommandTable::Rule activeView = [this] { return !busy_.load() && panes_->ActiveView() != nullptr; };
    commands_.Add(graph, "Vertical Axis Range...", [this] { OnAxisRange(5); }, activeView);
    commands_.Add(graph, "Horizontal Axis Range...", [this] { OnAxisRange(4); }, activeView);
    commands_.Add(graph, "Stabilit&y Options...", [this] {
        if (auto* view = qobject_cast<CStabilityGraphView*>(panes_->ViewOfKind(GraphStability)); view && !busy_.load())
            view->RunOptionsDialog();
    }, [this] { return !busy_.load() && panes_->ViewOfKind(GraphStability) != nullptr; });

    QAction* nextPane = new QAction(this);
    nextPane->setShortcut(QKeySequence(Qt::Key_Tab));
    connect(nextPane, &QAction::triggered, this, [this] { panes_->ActivateNext(); });
    addAction(nextPane);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    QMenu* layout = view->addMenu(QStringLiteral("Panes Layout"));
    for (int panes = 1; panes <= 4; ++panes) {
        const QString text = panes == 1 ? QStringLiteral("&1 Graph") : QStringLiteral("&%1 Graphs").arg(panes);
        paneActions_.push_back(commands_.Add(layout, text, [this, panes] { SetPaneCount(panes); }, idle,
                                             [this, panes] { return panes_->Count() == panes - 1; },
                                             {Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + panes)}));
    }
    commands_.Add(view, "Toolbar Sta&ndard", [this] { bars_->ToggleBar(ToolBarSet::BarStandard); }, always,
                  [this] { return bars_->IsBarVisible(ToolBarSet::BarStandard); });
    commands_.Add(view, "Toolbar &Counter", [this] { bars_->ToggleBar(ToolBarSet::BarCounter); }, always,
                  [this] { return bars_->IsBarVisible(ToolBarSet::BarCounter); });
    commands_.Add(view, "Toolbar Measuring", [this] { OnMeasuringBar(); }, always,
                  [this] { return bars_->VisibleMeasuringBar() != ToolBarSet::BarNone; });
    commands_.Add(view, "&Information Pane", [this] {
        if (panes_->InfoPaneShown())
            panes_->HideInfoPane();
        else
            panes_->ShowInfoPane();
    }, always, [this] { return panes_->InfoPaneShown(); });
    commands_.Add(view, "Instrument &Log", [this] { logDock_->setVisible(logDock_->isHidden()); }, always,
                  [this] { return !logDock_->isHidden(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    commands_.Add(help, "&Help", [this] { OnHelp(); }, always, {}, {Qt::Key_F1, Qt::CTRL | Qt::Key_F1});
    QAction* whatsThis = QWhatsThis::createAction(this);
    whatsThis->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    help->addAction(whatsThis);
    about_ = commands_.Add(help, "&About Moduscan...", [this] { OnAbout(); });

    for (QMenu* menu : {file, instrument, capture, tools, graph, view, layout})
        connect(menu, &QMenu::aboutToShow, this, [this] { RefreshCommands(); });
    commands_.RefreshWhenIdle(this, true);
}

void CMainFrame::PopulateStandardBar()
{
    QToolBar* bar = bars_->ToolBar(ToolBarSet::BarStandard);
    if (!bar)
        return;
    auto icon = [this](QAction* action, QStyle::StandardPixmap pixmap) { action->setIcon(style()->standardIcon(pixmap)); };
    icon(open_, QStyle::SP_DialogOpenButton);
    icon(saveAs_, QStyle::SP_DialogSaveButton);
    icon(startSelected_, QStyle::SP_MediaPlay);
    icon(abort_, QStyle::SP_MediaStop);
    icon(about_, QStyle::SP_MessageBoxInformation);
    // Open, Save As, Print | capture-type selector, Continuous | Start, Abort | kinds |
    // zoom | pane counts | About.
    QAction* selector = bar->actions().value(0);
    bar->insertActions(selector, {open_, saveAs_, print_});
    bar->insertSeparator(selector);
    bar->addSeparator();
    bar->addActions({startSelected_, abort_});
    bar->addSeparator();
    bar->addActions(QList<QAction*>(kindActions_.begin(), kindActions_.end()));
    bar->addSeparator();
    bar->addActions({zoomIn_, zoomOut_});
    bar->addSeparator();
    bar->addActions(QList<QAction*>(paneActions_.begin(), paneActions_.end()));
    bar->addSeparator();
    bar->addAction(about_);

    // The text commands get drawn icons for a narrow window (ArrangeToolBars).
    const QColor ink = palette().color(QPalette::ButtonText);
    compactActions_ = {print_, zoomIn_, zoomOut_};
    compactActions_ += QList<QAction*>(kindActions_.begin(), kindActions_.end());
    compactActions_ += QList<QAction*>(paneActions_.begin(), paneActions_.end());
    const CommandGlyph glyphs[] = {CommandGlyph::Print,      CommandGlyph::ZoomIn,    CommandGlyph::ZoomOut,
                                   CommandGlyph::SourceData, CommandGlyph::Histogram, CommandGlyph::Spectrum,
                                   CommandGlyph::Smooth,     CommandGlyph::Panes1,    CommandGlyph::Panes2,
                                   CommandGlyph::Panes3,     CommandGlyph::Panes4};
    for (int i = 0; i < compactActions_.size() && i < int(std::size(glyphs)); ++i)
        compactActions_[i]->setIcon(DrawCommandGlyph(glyphs[i], ink));
    SetCompactButtons(*bar, compactActions_, false);
}
