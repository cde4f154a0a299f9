#include "app/CMainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "analysis/DataSet.h"
#include "plotcore/Analysis.h"
#include "plotcore/Cursor.h"
#include "plotcore/ViewData.h"
#include "plotcore/ui/Graph.h"
#include "analysis/ui/CDataGraphView.h"
#include "app/CModuscanApp.h"
#include "app/CommandTable.h"
#include "app/Preferences.h"
#include "app/WindowPlacement.h"
#include "app/GraphViews.h"
#include "plotcore/ui/CSingleGraphView.h"
#include "app/InfoPaneSources.h"
#include "app/PaneLayout.h"
#include "app/UnsavedData.h"
#include "app/ui/CAboutDlg.h"
#include "instrument/ui/CConnectAddressDialog.h"
#include "app/ui/CManualDialog.h"
#include "app/ui/ImportDialog.h"
#include "app/ui/OpenFileDialog.h"
#include "app/ui/CommandGlyphs.h"
#include "app/ui/ToolBarRows.h"
#include "datafiles/DataFileOpen.h"
#include "app/ui/CTabView.h"
#include "app/ui/InstrumentLogDock.h"
#include "app/ui/AppearanceCommands.h"
#include "counter/CaptureType.h"
#include "counter/SettingsAccessor.h"
#include "capture/UiCallable.h"
#include "capture/ui/CaptureSettingsDialog.h"
#include "capture/ui/ToolBarSet.h"
#include "controls/CStatusBarEx.h"
#include "capture/CounterConnection.h"
#include "counter/CounterModel.h"
#include "counter/CounterSettingsFile.h"
#include "datafiles/DataFile.h"
#include "datafiles/DataFileKinds.h"
#include "platform/MessageBox.h"

namespace {

using platform::BoxButtons;
using platform::BoxIcon;

// The platform's own box: captioned with the program's name only.
void PlatformBox(const std::string& text, BoxIcon icon = BoxIcon::Exclamation)
{
    platform::ShowPlatformMessageBox(text, BoxButtons::Ok, icon);
}

} // namespace

CMainFrame::CMainFrame(CModuscanApp& app)
    : app_(app)
{
    CaptureHost::SetCurrent(this);
    InstrumentInterface::SetMainWindow(Handle());
    LoadAppearance();   // colours before the views are built

    statusBar_ = new veltctrl::CStatusBarEx(this);
    setStatusBar(statusBar_);
    statusBar_->SetSizeState(100);
    statusBar_->SetSizeMessages(250);
    accessor_ = std::make_unique<SettingsAccessor>();
    bars_ = std::make_unique<ToolBarSet>(*accessor_);
    bars_->CreateBars(this);
    bars_->RestoreBars();
    bars_->EnableBars(false);

    infoPane_ = new CTabView(Handle());
    infoPane_->SetSources(MeasurementDataText, StatisticsLimits, SlopeRowsApply);
    infoPane_->SetStabilitySource(StabilityTableOfData);
    CSingleGraphView::SetMainWindow(Handle());
    panes_ = std::make_unique<PaneLayout>(
        [this](GraphKind kind, QWidget* parent) {
            QWidget* view = CreateGraphView(kind, parent);
            // Cursor readouts go to the information pane.
            if (auto* graph = qobject_cast<CSingleGraphView*>(view)) {
                graph->SetInfoBar(infoPane_->Handle());
                connect(graph, &CSingleGraphView::commandRequested, this, [this](int id) { OnViewCommand(id); });
            }
            return view;
        },
        MarkViewActive, [this] { RecordViewWindows(); });
    setCentralWidget(panes_->Create(this, infoPane_));
    logDock_ = new InstrumentLogDock(this);
    addDockWidget(Qt::BottomDockWidgetArea, logDock_);
    logDock_->hide();

    Cursor::SetStyle(GetPrefInt(PREF_CURSOR_STYLE));
    ViewData::SetDrawStyle(GetPrefInt(PREF_POINT_STYLE, ViewData::GetDrawStyle()));
    CreateMenus();
    PopulateStandardBar();
    RestorePlacement();
    setAcceptDrops(true);
    for (QToolBar* bar : findChildren<QToolBar*>())
        bar->installEventFilter(this);
    ArrangeToolBars();
    statusBar_->ProgressShow(false);
    RefreshTitle();
    RefreshCommands();
}

CMainFrame::~CMainFrame()
{
    commands_.RefreshWhenIdle(this, false);   // the rules read the panes
    panes_.reset();   // stores the layout while its widgets exist
    if (CaptureHost::Current() == this)
        CaptureHost::SetCurrent(nullptr);
}

void CMainFrame::RefreshCommands()
{
    if (ConnectionLost() && !busy_.load() && !QApplication::activeModalWidget()) {
        Disconnect();   // refreshes again, off-line
        return;
    }
    commands_.Refresh();
    const auto& recent = app_.Recent().Paths();
    for (int i = 0; i < int(recentActions_.size()); ++i) {
        QAction* action = recentActions_[i];
        action->setVisible(i < int(recent.size()));
        if (i < int(recent.size()))
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(QString::fromStdString(recent[i])));
    }
    connect_->setText(IsConnected() ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
    bars_->EnableBars(!busy_.load() && IsConnected());
}

bool CMainFrame::IsConnected() const { return CurrentCounter != nullptr; }

bool CMainFrame::ConnectionLost() const { return IsConnected() && app_.Interfaces().CurrentHasFailed(); }

bool CMainFrame::CaptureAvailable(CaptureType type) const
{
    const CounterModel* counter = CurrentCounter;
    if (!counter)
        return false;   // off-line
    switch (type) {
    case CaptureRepetitive:
    case CaptureSignalReadout:
        return true;
    case CaptureMeasurementReadout: {
        const MeasurementFunction* f = FindFunction(counter->Functions(), counter->Settings().function);
        return counter->SelectedCaptureType() == CaptureFreeRunning && !(f && std::string(f->token) == "TIE");
    }
    default:
        return counter->SupportsCaptureType(type);
    }
}

bool CMainFrame::HasData() const { return DataSet::Instance().SampleCount() > 0; }

int CMainFrame::DataCaptureType() const
{
    const auto record = DataSet::Instance().SettingsRecord();
    return record ? record->captureType : 0;
}

void CMainFrame::RefreshTitle(bool withFile)
{
    QString title = QStringLiteral("Moduscan");
    DataSet& data = DataSet::Instance();
    if (data.HasSettingsRecord()) {
        title += QStringLiteral(" - ") + QString::fromStdString(data.MeasurementDescription());
        if (withFile && !data.FilePath().empty())
            title += QStringLiteral(" - [") + QString::fromStdString(data.FilePath()) + QStringLiteral("]");
    }
    setWindowTitle(title);
}

// --- placement -------------------------------------------------------------------

void CMainFrame::RestorePlacement()
{
    const WindowPlacement w = WindowPlacement::Parse(GetPrefString("Window", "MainWndPos"));
    setGeometry(w.left, w.top, w.Width(), w.Height());
    if (w.showState == WindowPlacement::Maximized)
        setWindowState(Qt::WindowMaximized);
}

void CMainFrame::StorePlacement()
{
    WindowPlacement w;
    const QRect normal = normalGeometry().isValid() ? normalGeometry() : geometry();
    w.left = normal.left();
    w.top = normal.top();
    w.right = normal.left() + normal.width();
    w.bottom = normal.top() + normal.height();
    w.showState = isMaximized() ? WindowPlacement::Maximized
        : isMinimized()         ? WindowPlacement::Minimized
                                : WindowPlacement::Normal;
    SetPrefString("Window", "MainWndPos", w.Format());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (busy_.load()) {
        platform::ShowMessageBox("You should stop the measuring at first", "Closing deny",
                                 BoxButtons::Ok, BoxIcon::Information);
        event->ignore();
        return;
    }
    if (!MayDiscardData()) {
        event->ignore();
        return;
    }
    bars_->SaveBars();
    StorePlacement();
    SetPrefInt(PREF_WINDOW_CONFIGURATION, ConfigurationFromPaneCount(panes_->Count() + 1));
    SetPrefInt(PREF_CURSOR_STYLE, Cursor::Style());
    SetPrefInt(PREF_POINT_STYLE, ViewData::GetDrawStyle());
    StoreAppearance();
    event->accept();
}

void CMainFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    ArrangeToolBars();
}

void CMainFrame::ArrangeToolBars()
{
    QToolBar* standard = bars_->ToolBar(ToolBarSet::BarStandard);
    if (standard && toolBarArea(standard) == Qt::TopToolBarArea && !standard->isFloating()) {
        if (!compactStandard_)
            fullStandardWidth_ = standard->sizeHint().width();
        const bool compact = width() < fullStandardWidth_ + 8;
        if (compact != compactStandard_) {
            compactStandard_ = compact;
            SetCompactButtons(*standard, compactActions_, compact);
        }
    }
    WrapToolBarRows(*this);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // A bar shown, hidden or grown: once the event has been handled, the rows again.
    const QEvent::Type type = event->type();
    if (qobject_cast<QToolBar*>(watched) && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::LayoutRequest))
        QTimer::singleShot(0, this, [this] { ArrangeToolBars(); });
    return QMainWindow::eventFilter(watched, event);
}

QString CMainFrame::DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls()[0].isLocalFile())
        return {};
    return data->urls()[0].toLocalFile();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!busy_.load() && !DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (busy_.load() || path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened after the drop has ended, so that no box is shown while the drag holds the
    // pointer.
    app_.SetPendingFilePath(path.toStdString());
    PostToFrame(UM_OPEN_FILE, 0, 0);
}

void CMainFrame::OnHelp()
{
    auto* dialog = new CManualDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QString error;
    const QString path = CManualDialog::ManualPath();
    if (!dialog->Load(path, error)) {
        delete dialog;
        PlatformBox(("The user manual cannot be opened: " + path + "\n" + error).toStdString());
        return;
    }
    dialog->show();
}

void CMainFrame::OnAbout()
{
    CAboutDlg dialog(app_.Interfaces(), CurrentCounter, this);
    dialog.exec();
}

void CMainFrame::OnLoadDefaults()
{
    if (busy_.load() || !IsConnected())
        return;
    if (LoadDefaultSettings())   // asks first
        bars_->UpdateData(false);
}

// --- connection ------------------------------------------------------------------

void CMainFrame::OnConnect()
{
    if (busy_.load())
        return;
    if (IsConnected())
        Disconnect();
    else
        Connect();
}

void CMainFrame::OnConnectToAddress()
{
    if (busy_.load())
        return;
    CConnectAddressDialog dialog(RememberedAddresses(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (IsConnected())
        Disconnect();
    Connect(dialog.Address());
}

bool CMainFrame::Connect(const std::string& address)
{
    connecting_ = true;
    const bool found =
        address.empty() ? ConnectCounter(app_.Interfaces()) : ConnectCounterAt(app_.Interfaces(), address);
    connecting_ = false;
    if (found)
        statusBar_->MsgState("%s On-line", CurrentCounter->ModelName().c_str());
    else
        statusBar_->MsgState("Off-line");
    bars_->UpdateData(false);
    statusBar_->SetMessageText(QString());
    if (ConnectionLost())
        OnIoError(Session().ErrorText());   // failed after the counter answered
    RefreshCommands();
    return IsConnected();
}

void CMainFrame::Disconnect()
{
    statusBar_->MsgState("Off-line");
    bars_->EnableBars(false);
    DisconnectCounter(app_.Interfaces(), true);
    bars_->UpdateData(false);
    RefreshCommands();
}

// --- captures --------------------------------------------------------------------

void CMainFrame::StartCapture(CaptureType type)
{
    if (busy_.load() || type < 1 || type > 7 || !IsConnected())
        return;
    // The readouts leave the data alone.
    if (type != CaptureMeasurementReadout && type != CaptureSignalReadout && !MayDiscardData())
        return;
    if (type != CaptureMeasurementReadout && type != CaptureSignalReadout)
        bars_->SetType(type);
    bars_->UpdateData(true);
    busy_ = true;
    RefreshCommands();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ResetSkipped();
    if (!CurrentCounter->StartCapture(type)) {
        busy_ = false;
        RefreshCommands();
    }
}

void CMainFrame::OnAbort()
{
    if (CurrentCounter)
        CurrentCounter->StopCapture();
    DataFile::Instance().RequestAbort();
}

void CMainFrame::OnCaptureFinished()
{
    busy_ = false;
    statusBar_->ProgressShow(false);   // no full bar left over the idle window
    // The notice follows the capture that ran: read before a lost connection deletes the model.
    const int type = CurrentCounter ? CurrentCounter->SelectedCaptureType() : 0;
    if (app_.Interfaces().CurrentHasFailed())
        Disconnect();
    RefreshCommands();
    RefreshTitle();
    const unsigned skipped = Skipped();
    if (skipped == 0)
        return;
    if (type == CaptureTotalize)
        platform::ShowMessageBoxF("Notification", BoxButtons::Ok, BoxIcon::None,
                                  "Overflow occurred. %u samples skipped", skipped);
    else if (type != CaptureWaveform)
        platform::ShowMessageBoxF("Notification", BoxButtons::Ok, BoxIcon::None,
                                  "%u invalid samples skipped", skipped);
}

void CMainFrame::OnIoError(const char* text)
{
    // Only the error of the connection in use is a lost connection: a search reports a
    // counter that does not answer itself, and Connect reports what failed during it.
    if (connecting_ || !ConnectionLost() || text != Session().ErrorText())
        return;
    std::string message = "Input/Output Error: ";
    message += text;
    message += "\nCounter has been disconnected, please reconnect it.";
    platform::ShowMessageBox(message, "Connection has been lost", BoxButtons::Ok, BoxIcon::Exclamation);
    if (busy_.load()) {
        if (CurrentCounter)
            CurrentCounter->StopCapture();
        DataFile::Instance().RequestAbort();
    }
    RefreshCommands();   // off-line unless a capture or a dialog still holds the counter
}

// --- opening --------------------------------------------------------------------

void CMainFrame::OnFileOpen()
{
    if (busy_.load())
        return;
    const OpenChoice choice = RunOpenFileDialog(this);
    OpenPath(choice.path, choice.filterNumber);
}

bool CMainFrame::OpenPath(const std::string& path, int filterNumber)
{
    if (!path.empty() && !MayDiscardData())
        return false;
    const bool started = OpenDataFile(path, filterNumber, *this, [this] { ClearData(); }, DataFile::Instance());
    if (started) {
        openingPath_ = path;
        unsaved_ = false;
    } else {
        Msg("%s", "");   // no "Reading file..." for a file that was refused
    }
    if (QWidget* view = panes_->ActiveView())
        view->setFocus();
    RefreshCommands();
    return started;
}

void CMainFrame::OnFileImport()
{
    if (busy_.load())
        return;
    if (const std::optional<ImportChoice> choice = RunImportDialog(this))
        ImportPath(choice->path, choice->import);
}

bool CMainFrame::ImportPath(const std::string& path, const ColumnImport& import)
{
    if (!MayDiscardData())
        return false;
    std::string message;
    const bool imported = ImportColumns(path, import, DataSet::Instance(), message);
    if (imported)
        unsaved_ = false;   // read from a file, as an opened one
    else
        PlatformBox("Can not import data.\n" + message);
    RefreshTitle(imported);
    RefreshCommands();
    return imported;
}

void CMainFrame::OnRecentFile(int index)
{
    const auto& recent = app_.Recent().Paths();
    if (busy_.load() || index >= int(recent.size()))
        return;
    const std::string path = recent[index];
    app_.SetPendingFilePath(path);
    if (!QFile(QString::fromStdString(path)).open(QIODevice::ReadOnly))
        app_.Recent().Remove(path);
    SendToFrame(UM_OPEN_FILE, 0, 0);
}

void CMainFrame::OnFileLoaded()
{
    if (FinishOpen(*this, DataFile::Instance())) {
        app_.Recent().Add(openingPath_);
        RefreshTitle(true);
    } else {
        Msg("%s", "");   // nothing was loaded
        RefreshTitle();
    }
    RefreshCommands();
}

// --- saving ----------------------------------------------------------------------

void CMainFrame::OnFileSaveAs()
{
    if (busy_.load() || !HasData())
        return;
    const DataFileKind* kind = DataFileKindOfType(DataCaptureType());
    QFileDialog dialog(this, QStringLiteral("Save As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (kind)
        dialog.setNameFilter(QString::fromUtf8(kind->filterText));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    SaveAs(dialog.selectedFiles().first().toStdString());
}

bool CMainFrame::SaveAs(std::string path)
{
    DataSet& data = DataSet::Instance();
    if (const DataFileKind* kind = DataFileKindOfType(DataCaptureType()))
        path = WithExtension(path, *kind);
    busy_ = true;
    RefreshCommands();
    if (DataFile::Instance().StartWrite(path, data.DateTimeText(), this) != DataFile::kOk) {
        PlatformBox("Unable to save data.");
        busy_ = false;
        RefreshCommands();
        return false;
    }
    savingPath_ = path;
    return true;
}

void CMainFrame::OnFileSaved()
{
    const int result = DataFile::Instance().FinishWrite();
    if (result == DataFile::kOk) {
        unsaved_ = false;
        DataSet::Instance().SetFilePath(savingPath_);
        app_.Recent().Add(savingPath_);
        RefreshTitle(true);
    } else {
        Msg("%s", "");   // the writer's "File saved" is not true
        PlatformBox("Unable to save data.");
    }
    busy_ = false;
    RefreshCommands();
}

// --- panes ---------------------------------------------------------------------

CDataGraphView* CMainFrame::SourceView() const
{
    return qobject_cast<CDataGraphView*>(panes_->ViewOfKind(GraphSource));
}

void CMainFrame::RecordViewWindows()
{
    auto handle = [this](GraphKind kind) -> WindowHandle {
        auto* view = dynamic_cast<platform::MessageTarget*>(panes_->ViewOfKind(kind));
        return view ? view->Handle() : 0;
    };
    DataSet::Instance().SetViewWindows(infoPane_->Handle(), handle(GraphSource), handle(GraphSmooth),
                                       handle(GraphSpectrum), handle(GraphHistogram));
    DataSet::Instance().SetStabilityView(handle(GraphStability));
}

Analysis* CMainFrame::AnalysisOfKind(GraphKind kind)
{
    DataSet& data = DataSet::Instance();
    switch (kind) {
    case GraphSpectrum: return &data.Spectrum();
    case GraphSmooth: return &data.Smooth();
    case GraphHistogram: return &data.Histogram();
    default: return nullptr;
    }
}

void CMainFrame::FillPane(GraphKind kind)
{
    QWidget* view = panes_->ViewOfKind(kind);
    auto* target = dynamic_cast<platform::MessageTarget*>(view);
    if (!view || !target || !HasData())
        return;
    DataSet& data = DataSet::Instance();
    if (kind == GraphSource) {
        if (data.RedrawPending()) {
            platform::PostMessageTo(target->Handle(), UM_GRAPH_UPDATE);
            data.ClearRedrawPending();
        }
        return;
    }
    if (kind == GraphStability) {
        if (data.Stability().GetnSamples() == 0)
            data.ReanalyseStability();
        return;
    }
    Analysis* analysis = AnalysisOfKind(kind);
    if (analysis && analysis->GetnSamples() == 0)
        data.Reanalyse(*analysis, target->Handle());
}

void CMainFrame::ShowKind(GraphKind kind)
{
    if (busy_.load())
        return;
    panes_->SetActiveKind(kind);
    FillPane(kind);
    RefreshTitle();
    RefreshCommands();
}

void CMainFrame::SetPaneCount(int panes)
{
    if (busy_.load())
        return;
    if (panes_->SetCount(panes - 1)) {
        for (GraphKind kind : {GraphSource, GraphSpectrum, GraphSmooth, GraphHistogram, GraphStability})
            FillPane(kind);
    }
    RefreshTitle();
    RefreshCommands();
}

void CMainFrame::OnClearAll()
{
    if (busy_.load() || !HasData() || !MayDiscardData())
        return;
    ClearData();
}

bool CMainFrame::MayDiscardData() { return !unsaved_ || !HasData() || ConfirmDiscardingData(); }

void CMainFrame::ClearData()
{
    DataSet::Instance().Clear();
    unsaved_ = false;
    Msg("%s", "");
    platform::SendMessageTo(infoPane_->Handle(), UM_MEASUREMENT_TEXT);
    RefreshTitle();
    RedrawGraphs();
    RefreshCommands();
}

void CMainFrame::OnMeasuringBar()
{
    const int visible = bars_->VisibleMeasuringBar();
    if (visible != ToolBarSet::BarNone) {
        bars_->ToggleBar(visible);
    } else if (bars_->SelectedType() == 0) {
        platform::ShowMessageBox("Cannot show toolbar because \"Capture type\" undefined", "Show Toolbar",
                                 BoxButtons::Ok, BoxIcon::Exclamation);
    } else {
        bars_->ToggleBar(ToolBarSet::BarForType(bars_->SelectedType()));
    }
    RefreshCommands();
}

void CMainFrame::OnZoom(bool in)
{
    auto* view = qobject_cast<CSingleGraphView*>(panes_->ActiveView());
    if (busy_.load() || !view)
        return;
    const bool toCursors = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    view->ExecuteCommand(in ? (toCursors ? ID_GRAPH_ZOOM_CURSORS : ID_GRAPH_ZOOM_IN)
                            : (toCursors ? ID_GRAPH_ZOOM_FULL : ID_GRAPH_ZOOM_OUT));
}

void CMainFrame::OnAxisRange(WPARAM which)
{
    auto* view = dynamic_cast<platform::MessageTarget*>(panes_->ActiveView());
    if (!busy_.load() && view)
        platform::SendMessageTo(view->Handle(), UM_AXIS_RANGE, which);
}

void CMainFrame::OnViewCommand(int id)
{
    constexpr int kShowAllData = 32862;
    constexpr int kShowDataBetweenCursors = 32863;
    if (busy_.load() || (id != kShowAllData && id != kShowDataBetweenCursors))
        return;
    const bool between = id == kShowDataBetweenCursors;
    if (Analysis::AnalyzeDataBetweenCursors.load() != between)
        OnAnalysisInterval(0, between ? 1 : 0);
}

void CMainFrame::OnAnalysisInterval(WPARAM wParam, LPARAM lParam)
{
    DataSet& data = DataSet::Instance();
    if (!data.ApplyAnalysisInterval(wParam, lParam))
        return;
    for (GraphKind kind : {GraphSpectrum, GraphSmooth, GraphHistogram}) {
        auto* view = dynamic_cast<platform::MessageTarget*>(panes_->ViewOfKind(kind));
        data.Reanalyse(*AnalysisOfKind(kind), view ? view->Handle() : 0);
    }
}

// --- settings dialogs -------------------------------------------------------------

CounterSettingsDialog::Hooks CMainFrame::SettingsHooks()
{
    CounterSettingsDialog::Hooks hooks;
    hooks.reloadToolbars = [this] { bars_->UpdateData(false); };
    hooks.measurementReadout = [this] { StartCapture(CaptureMeasurementReadout); };
    hooks.signalReadout = [this] { StartCapture(CaptureSignalReadout); };
    return hooks;
}

void CMainFrame::OnCounterSetup(int page)
{
    if (busy_.load() || !IsConnected())
        return;
    bars_->UpdateData(true);
    ShowCounterSettings(page, *accessor_, SettingsHooks(), this);
    bars_->UpdateData(false);
    RefreshCommands();
}

void CMainFrame::OnCaptureSettings()
{
    if (busy_.load() || !IsConnected())
        return;
    bars_->UpdateData(true);
    ShowCaptureSettings(bars_->SelectedType(), *accessor_, this);
    bars_->UpdateData(false);
    RefreshCommands();
}

// --- messages --------------------------------------------------------------------

LRESULT CMainFrame::HandleMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case UM_ACQUISITION_STATE:
        if (lParam) {
            RecordViewWindows();
            unsaved_ = true;
        }
        return 0;
    case UM_CAPTURE_RUNNING:
        busy_ = true;
        bars_->UpdateData(false);
        RefreshCommands();
        return 0;
    case UM_CAPTURE_FINISHED:
        OnCaptureFinished();
        return 0;
    case UM_SHOW_SETTINGS_PAGE:
        return lParam >= 1 && lParam <= 9 ? ShowCounterSettings(int(lParam), *accessor_, SettingsHooks(), this) : 0;
    case UM_OPEN_FILE:
        if (!busy_.load())
            OpenPath(app_.PendingFilePath(), 0);
        return 0;
    case UM_FILE_LOADED:
        OnFileLoaded();
        return 0;
    case UM_FILE_SAVED:
        OnFileSaved();
        return 0;
    case UM_ANALYSIS_INTERVAL:
        OnAnalysisInterval(wParam, lParam);
        return 0;
    case UM_CLOSE_INFO_PANE:
        panes_->HideInfoPane();
        return 0;
    case UM_RELAYOUT_PANES:
        panes_->Relayout();
        return 0;
    case UM_PANE_MAXIMIZE:
        panes_->ToggleMaximize();
        RefreshTitle();
        return 0;
    case UM_PANE_ACTIVATE:
        panes_->ActivateView(reinterpret_cast<QWidget*>(wParam));
        return 0;
    case UM_PANE_NEXT:
        panes_->ActivateNext();
        return 0;
    case UM_INFO_UPDATE:
        return platform::SendMessageTo(infoPane_->Handle(), msg, wParam, lParam);
    case UM_INFO_REFRESH:
        platform::SendMessageTo(infoPane_->Handle(), msg, wParam, lParam);
        if (QWidget* view = panes_->ViewOfKind(GraphSource))
            view->update();
        return 0;
    case UM_CALL_ON_UI:
        if (UiCallable* object = UiCallable::FromMessageParameter(lParam))
            object->CallOnUi(wParam);
        return 0;
    case UM_IO_ERROR:
        OnIoError(reinterpret_cast<const char*>(wParam));
        return 0;
    default:
        return 0;
    }
}

// --- CaptureHost -----------------------------------------------------------------

void CMainFrame::OnUi(std::function<void()> f)
{
    if (QThread::currentThread() == thread())
        f();
    else
        platform::PostCall(this, std::move(f));
}

void CMainFrame::ProgressSetRange(int low, int high) { OnUi([=, this] { statusBar_->ProgressSetRange(low, high); }); }
void CMainFrame::ProgressSetStep(int step) { OnUi([=, this] { statusBar_->ProgressSetStep(step); }); }
void CMainFrame::ProgressSetPos(int pos) { OnUi([=, this] { statusBar_->ProgressSetPos(pos); }); }
void CMainFrame::ProgressStepIt() { OnUi([this] { statusBar_->ProgressStepIt(); }); }
void CMainFrame::ProgressShow(bool show) { OnUi([=, this] { statusBar_->ProgressShow(show); }); }

void CMainFrame::Msg(const char* format, ...)
{
    char buffer[513];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    const QString text = QString::fromUtf8(buffer);
    OnUi([=, this] { statusBar_->SetMessageText(text); });
}

void CMainFrame::MsgState(const char* text)
{
    const QString state = QString::fromUtf8(text ? text : "");
    OnUi([=, this] { statusBar_->SetStateText(state); });
}

void CMainFrame::SetAcquiring(bool begin)
{
    SendToFrame(UM_ACQUISITION_STATE, 0, begin ? 1 : 0);
    if (begin)
        DataSet::Instance().BeginPass(CurrentCounter ? CurrentCounter->CaptureType() : 0);
    else
        DataSet::Instance().EndPass();
}

void CMainFrame::SetDataUpdated(bool begin)
{
    DataSetHost::SetDataUpdated(begin);
    if (begin && DataSet::Instance().HasSettingsRecord())
        OnUi([this] { RefreshTitle(); });
}

void CMainFrame::RedrawGraphs()
{
    OnUi([this] { panes_->ForEachView([](QWidget* view) { view->update(); }); });
}

void CMainFrame::SetColors(const GraphColors& colors)
{
    OnUi([this, colors] { ApplyColorsToViews(*panes_, colors); });
}

bool CMainFrame::PostToFrame(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    return platform::PostMessageTo(Handle(), msg, wParam, lParam);
}

LRESULT CMainFrame::SendToFrame(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    return platform::SendMessageTo(Handle(), msg, wParam, lParam);
}

void CMainFrame::SetBusy(bool busy)
{
    busy_ = busy;
    OnUi([this] { RefreshCommands(); });
}
bool CMainFrame::IsBusy() const { return busy_.load(); }
