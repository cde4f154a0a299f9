#include "app/PaneLayout.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <string>

#include "app/PaneSplitter.h"

namespace {

constexpr int kDefaultOrder = 0x03020100;
constexpr int kDefaultInfoWidth = 190;

// Re-applies the proportions when the graph area changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> onResize)
        : QObject(parent), onResize_(std::move(onResize)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            onResize_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onResize_;
};

} // namespace

PaneLayout::PaneLayout(ViewFactory factory, ActiveMarker marker, BuiltHook built)
    : factory_(std::move(factory)), marker_(std::move(marker)), onBuilt_(std::move(built))
{
}

PaneLayout::~PaneLayout()
{
    Store();
}

std::array<GraphKind, 4> PaneLayout::KindsFromOrder(int order)
{
    std::array<GraphKind, 4> kinds{};
    bool seen[kGraphKinds] = {};
    for (int i = 0; i < 4; ++i) {
        const int kind = (static_cast<unsigned>(order) >> (8 * i)) & 0xFF;
        if (kind >= kGraphKinds || seen[kind])
            return KindsFromOrder(kDefaultOrder);
        seen[kind] = true;
        kinds[i] = static_cast<GraphKind>(kind);
    }
    return kinds;
}

int PaneLayout::OrderFromKinds(const std::array<GraphKind, 4>& kinds)
{
    return kinds[0] + 256 * kinds[1] + 65536 * kinds[2] + 16777216 * kinds[3];
}

QWidget* PaneLayout::Create(QWidget* parent, QWidget* infoPane)
{
    main_ = new PaneSplitter(Qt::Horizontal, parent);
    main_->setChildrenCollapsible(true);
    infoPane_ = infoPane;
    area_ = new QWidget(main_);
    auto* areaLayout = new QVBoxLayout(area_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    if (infoPane)
        main_->addWidget(infoPane);
    main_->addWidget(area_);
    main_->setStretchFactor(main_->indexOf(area_), 1);
    area_->installEventFilter(new ResizeWatcher(area_, [this] { Relayout(); }));
    // After the splitter has shared out its new width.
    main_->installEventFilter(new ResizeWatcher(main_, [this] {
        QMetaObject::invokeMethod(main_, [this] { KeepInfoPaneInProportion(); }, Qt::QueuedConnection);
    }));
    QObject::connect(main_, &QSplitter::splitterMoved, main_, [this] {
        if (infoPane_ && infoPane_->width() > 0)
            infoWidth_ = infoPane_->width();
    });

    // At first start the pane's contents say how wide it is.
    infoWidth_ = GetPrefInt(PREF_INFO_BAR_SIZE, 0);
    if (infoWidth_ <= 0)
        infoWidth_ = std::max(kDefaultInfoWidth, infoPane ? infoPane->sizeHint().width() : 0);
    kinds_ = KindsFromOrder(GetPrefInt(PREF_GRAPHS_ORDER));
    count_ = PaneCountFromConfiguration(GetPrefInt(PREF_WINDOW_CONFIGURATION)) - 1;
    proportions_ = GetProportions();
    lastGraphAreaHeight_ = std::atoi(GetPrefString("Window", "LastGraphAreaHeight").c_str());
    active_ = 0;
    if (infoPane) {
        const bool shown = GetPrefInt(PREF_INFO_BAR_SHOWN) != 0;
        main_->setSizes({shown ? infoWidth_ : 0, std::max(1, main_->width() - infoWidth_)});
    }
    Build();
    return main_;
}

// --- building -------------------------------------------------------------------

void PaneLayout::Build()
{
    built_ = false;
    previousCount_ = count_;
    for (auto& v : views_)
        v = nullptr;

    QWidget* top = nullptr;
    switch (count_) {
    case 0:
        views_[0] = factory_(kinds_[0], area_);
        top = views_[0];
        break;
    case 1:
        rows_ = new PaneSplitter(Qt::Vertical, area_);
        views_[0] = factory_(kinds_[0], rows_);
        views_[1] = factory_(kinds_[1], rows_);
        rows_->addWidget(views_[0]);
        rows_->addWidget(views_[1]);
        top = rows_;
        break;
    case 2:
        rows_ = new PaneSplitter(Qt::Vertical, area_);
        views_[0] = factory_(kinds_[0], rows_);
        rows_->addWidget(views_[0]);
        columns_ = new PaneSplitter(Qt::Horizontal, rows_);
        views_[1] = factory_(kinds_[1], columns_);
        views_[2] = factory_(kinds_[2], columns_);
        columns_->addWidget(views_[1]);
        columns_->addWidget(views_[2]);
        rows_->addWidget(columns_);
        top = rows_;
        break;
    default:
        count_ = 3;
        rows_ = new PaneSplitter(Qt::Vertical, area_);
        columns_ = new PaneSplitter(Qt::Horizontal, rows_);
        columns2_ = new PaneSplitter(Qt::Horizontal, rows_);
        for (int i = 0; i < 4; ++i) {
            PaneSplitter* row = i < 2 ? columns_ : columns2_;
            views_[i] = factory_(kinds_[i], row);
            row->addWidget(views_[i]);
        }
        rows_->addWidget(columns_);
        rows_->addWidget(columns2_);
        // The two rows share their column width.
        QObject::connect(columns_, &QSplitter::splitterMoved, columns_,
                         [this] { if (columns2_) columns2_->setSizes(columns_->sizes()); });
        QObject::connect(columns2_, &QSplitter::splitterMoved, columns2_,
                         [this] { if (columns_) columns_->setSizes(columns2_->sizes()); });
        top = rows_;
        break;
    }
    for (PaneSplitter* s : {rows_.data(), columns_.data(), columns2_.data()})
        if (s)
            QObject::connect(s, &QSplitter::splitterMoved, s, [this] { RecordProportions(); });
    area_->layout()->addWidget(top);

    const int panes = count_ + 1;
    if (active_ >= panes)
        active_ = 0;
    for (int i = 0; i < panes; ++i)
        MarkActive(i, i == active_);
    if (views_[active_])
        views_[active_]->setFocus();
    built_ = true;
    Relayout();
    if (onBuilt_)
        onBuilt_();
}

void PaneLayout::TearDown()
{
    built_ = false;
    QWidget* top = previousCount_ == 0 ? views_[0].data() : rows_.data();
    delete top;   // deletes the inner splitters and views with it
    rows_ = nullptr;
    columns_ = nullptr;
    columns2_ = nullptr;
    for (auto& v : views_)
        v = nullptr;
}

void PaneLayout::MarkActive(int pane, bool active)
{
    QWidget* view = View(pane);
    if (!view)
        return;
    if (marker_)
        marker_(view, active);
}

// --- commands -------------------------------------------------------------------

bool PaneLayout::SetCount(int count)
{
    count = std::clamp(count, 0, 3);
    maximizedFrom_ = 0;   // a layout chosen is no longer one to return to
    if (count != count_) {
        RecordProportions();
        TearDown();
        count_ = count;
        Build();
        return true;
    }
    switch (count_) {
    case 1: proportions_[PROPORTION_2_ROWS] = 0.5; break;
    case 2: proportions_[PROPORTION_3_ROWS] = proportions_[PROPORTION_3_COLUMNS] = 0.5; break;
    case 3: proportions_[PROPORTION_4_ROWS] = proportions_[PROPORTION_4_COLUMNS] = 0.5; break;
    default: break;
    }
    Relayout();
    return false;
}

void PaneLayout::SetActiveKind(GraphKind kind)
{
    if (kinds_[active_] == kind)
        return;
    // A kind no position holds takes the active one's place (which is then held by none).
    const auto holder = std::find(kinds_.begin(), kinds_.end(), kind);
    if (holder == kinds_.end())
        kinds_[active_] = kind;
    else
        std::iter_swap(holder, kinds_.begin() + active_);
    RecordProportions();
    TearDown();
    Build();
}

void PaneLayout::MaximizeActive()
{
    if (count_ == 0)
        return;
    std::swap(kinds_[0], kinds_[active_]);
    active_ = 0;
    RecordProportions();
    TearDown();
    count_ = 0;
    Build();
}

void PaneLayout::ToggleMaximize()
{
    if (count_ != 0) {
        const int count = count_, active = active_;
        MaximizeActive();
        maximizedFrom_ = count;
        maximizedActive_ = active;
        return;
    }
    if (maximizedFrom_ == 0)
        return;
    std::swap(kinds_[0], kinds_[maximizedActive_]);
    active_ = maximizedActive_;
    const int count = maximizedFrom_;
    maximizedFrom_ = 0;
    RecordProportions();
    TearDown();
    count_ = count;
    Build();
}

void PaneLayout::ActivateView(QWidget* view)
{
    for (int i = 0; i <= count_; ++i) {
        if (views_[i] == view && i != active_) {
            MarkActive(active_, false);
            active_ = i;
            MarkActive(active_, true);
            return;
        }
    }
}

void PaneLayout::ActivateNext()
{
    if (count_ == 0)
        return;
    MarkActive(active_, false);
    active_ = (active_ + 1) % (count_ + 1);
    MarkActive(active_, true);
    if (views_[active_])
        views_[active_]->setFocus();
}

QWidget* PaneLayout::ViewOfKind(GraphKind kind) const
{
    for (int i = 0; i <= count_; ++i)
        if (kinds_[i] == kind)
            return views_[i];
    return nullptr;
}

void PaneLayout::ForEachView(const std::function<void(QWidget*)>& f) const
{
    for (int i = 0; i <= count_; ++i)
        if (views_[i])
            f(views_[i]);
}

// --- information pane -----------------------------------------------------------

void PaneLayout::KeepInfoPaneInProportion()
{
    if (!main_ || !infoPane_)
        return;
    const QList<int> sizes = main_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (sizes.value(0) <= 0 || total <= 0)
        return;   // hidden, or not laid out yet
    const int width = std::min(infoWidth_, int(total * kMaxInfoShare));
    if (width != sizes.value(0))
        main_->setSizes({width, total - width});
}

void PaneLayout::HideInfoPane()
{
    if (!main_ || !infoPane_)
        return;
    const QList<int> sizes = main_->sizes();
    if (sizes.value(0) > 0)
        infoWidth_ = sizes.value(0);
    main_->setSizes({0, sizes.value(0) + sizes.value(1)});
    Relayout();
}

void PaneLayout::ShowInfoPane()
{
    if (!main_ || !infoPane_)
        return;
    if (infoWidth_ <= 0)
        infoWidth_ = kDefaultInfoWidth;
    const QList<int> sizes = main_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    main_->setSizes({infoWidth_, std::max(1, total - infoWidth_)});
    Relayout();
}

bool PaneLayout::InfoPaneShown() const
{
    return main_ && infoPane_ && main_->sizes().value(0) > 0;
}

// --- proportions ----------------------------------------------------------------

void PaneLayout::ApplyShare(PaneSplitter* splitter, double share)
{
    if (!splitter || splitter->count() != 2)
        return;
    const QList<int> sizes = splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (total <= 0)
        return;
    const int first = static_cast<int>(total * share + 0.5);
    splitter->setSizes({first, total - first});
}

double PaneLayout::ShareOf(const PaneSplitter* splitter, double previous)
{
    if (!splitter || splitter->count() != 2)
        return previous;
    const QList<int> sizes = splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    return total > 0 ? double(sizes.value(0)) / total : previous;
}

void PaneLayout::Relayout()
{
    if (!built_)
        return;
    const bool wasBuilt = built_;
    built_ = false;   // the sizes set here are not a user's drag
    switch (count_) {
    case 1:
        ApplyShare(rows_, proportions_[PROPORTION_2_ROWS]);
        break;
    case 2:
        ApplyShare(rows_, proportions_[PROPORTION_3_ROWS]);
        ApplyShare(columns_, proportions_[PROPORTION_3_COLUMNS]);
        break;
    case 3:
        ApplyShare(rows_, proportions_[PROPORTION_4_ROWS]);
        ApplyShare(columns_, proportions_[PROPORTION_4_COLUMNS]);
        ApplyShare(columns2_, proportions_[PROPORTION_4_COLUMNS]);
        break;
    default:
        break;
    }
    built_ = wasBuilt;
}

void PaneLayout::RecordProportions()
{
    if (!built_)
        return;
    switch (count_) {
    case 1:
        proportions_[PROPORTION_2_ROWS] = ShareOf(rows_, proportions_[PROPORTION_2_ROWS]);
        break;
    case 2:
        proportions_[PROPORTION_3_ROWS] = ShareOf(rows_, proportions_[PROPORTION_3_ROWS]);
        proportions_[PROPORTION_3_COLUMNS] = ShareOf(columns_, proportions_[PROPORTION_3_COLUMNS]);
        break;
    case 3:
        proportions_[PROPORTION_4_ROWS] = ShareOf(rows_, proportions_[PROPORTION_4_ROWS]);
        proportions_[PROPORTION_4_COLUMNS] = ShareOf(columns_, proportions_[PROPORTION_4_COLUMNS]);
        break;
    default:
        break;
    }
}

int PaneLayout::GraphAreaHeight() const { return main_ ? main_->height() : 0; }

void PaneLayout::Store()
{
    if (stored_ || !main_)
        return;
    stored_ = true;
    if (infoPane_) {
        const int width = main_->sizes().value(0);
        SetPrefInt(PREF_INFO_BAR_SHOWN, width < 1 ? 0 : 1);
        SetPrefInt(PREF_INFO_BAR_SIZE, width < 1 ? infoWidth_ : width);
    }
    SetPrefString("Window", "LastGraphAreaHeight", std::to_string(GraphAreaHeight()));
    SetProportions(proportions_);
    SetPrefInt(PREF_GRAPHS_ORDER, OrderFromKinds(kinds_));
}
