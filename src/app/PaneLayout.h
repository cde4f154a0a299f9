#pragma once
// The client area: the information pane on the left and one to four graph panes on the
// right, each showing one graph kind, exactly one of them active. Remembers the
// splitter proportions per arrangement and stores everything in the profile.

#include <QPointer>
#include <array>
#include <functional>

#include "app/GraphKind.h"
#include "app/Preferences.h"

class PaneSplitter;
class QWidget;

class PaneLayout {
public:
    // Creates the view of a kind as a child of parent.
    using ViewFactory = std::function<QWidget*(GraphKind kind, QWidget* parent)>;
    // Shows a view active or inactive; called for every change of the active pane.
    using ActiveMarker = std::function<void(QWidget* view, bool active)>;
    // Called after every build of the panes: the views are new ones.
    using BuiltHook = std::function<void()>;

    explicit PaneLayout(ViewFactory factory, ActiveMarker marker = {}, BuiltHook built = {});
    ~PaneLayout();
    PaneLayout(const PaneLayout&) = delete;
    PaneLayout& operator=(const PaneLayout&) = delete;

    // Builds the main splitter in parent with the information pane on its left, from
    // the profile; returns the splitter (owned by parent).
    QWidget* Create(QWidget* parent, QWidget* infoPane);

    // count = panes - 1 (0 to 3). A new count rebuilds the panes and returns true; the
    // same count resets its proportions to halves and returns false.
    bool SetCount(int count);
    // The active pane shows kind: swapped with the pane position that holds it, or, for
    // the kind that none of the four positions holds, in place of the active kind.
    void SetActiveKind(GraphKind kind);
    // One pane showing the active pane's kind.
    void MaximizeActive();
    // A double click: maximises the active pane, or gives a layout maximised so its
    // panes back (the pane that was active active again).
    void ToggleMaximize();
    void ActivateView(QWidget* view);
    // The next pane (wrapping) becomes active and takes the focus.
    void ActivateNext();

    void HideInfoPane();
    void ShowInfoPane();
    bool InfoPaneShown() const;

    // Applies the proportions of the current arrangement.
    void Relayout();
    // Reads the current proportions of the arrangement in use.
    void RecordProportions();
    // Writes the information pane, the proportions and the graphs order to the
    // profile (also done by the destructor while the widgets exist).
    void Store();

    int Count() const { return count_; }
    int Active() const { return active_; }
    GraphKind ActiveKind() const { return kinds_[active_]; }
    QWidget* ActiveView() const { return views_[active_]; }
    QWidget* View(int pane) const { return pane >= 0 && pane < 4 ? views_[pane].data() : nullptr; }
    // The visible view of a kind; null when no pane shows it.
    QWidget* ViewOfKind(GraphKind kind) const;
    const std::array<GraphKind, 4>& Kinds() const { return kinds_; }
    const Proportions& CurrentProportions() const { return proportions_; }
    int InfoPaneWidth() const { return infoWidth_; }
    QWidget* InfoPane() const { return infoPane_; }
    void ForEachView(const std::function<void(QWidget*)>& f) const;

    // "Graphs Order": byte i is the kind of pane i; four different kinds of the five
    // (the permutations of 0 to 3 stored before the stability kind came are among them);
    // anything else gives the default order.
    static std::array<GraphKind, 4> KindsFromOrder(int order);
    static int OrderFromKinds(const std::array<GraphKind, 4>& kinds);

private:
    void Build();
    void TearDown();
    void MarkActive(int pane, bool active);
    int GraphAreaHeight() const;
    // Sizes of a two-part splitter from the share of its first part.
    static void ApplyShare(PaneSplitter* splitter, double share);
    static double ShareOf(const PaneSplitter* splitter, double previous);

    ViewFactory factory_;
    ActiveMarker marker_;
    BuiltHook onBuilt_;
    bool built_ = false;
    bool stored_ = false;
    int lastGraphAreaHeight_ = 0;
    Proportions proportions_{0.5, 0.5, 0.5, 0.5, 0.5};
    int count_ = 0;
    std::array<QPointer<QWidget>, 4> views_;
    std::array<GraphKind, 4> kinds_{GraphSource, GraphSpectrum, GraphSmooth, GraphHistogram};
    int active_ = 0;
    int previousCount_ = 0;
    int maximizedFrom_ = 0;    // the count before ToggleMaximize maximised; 0: none
    int maximizedActive_ = 0;  // and the pane that was active
    int infoWidth_ = 190;
    // However wide it was made, the information pane takes at most this share of the
    // window: it narrows with the window and widens again up to its width.
    static constexpr double kMaxInfoShare = 0.4;
    void KeepInfoPaneInProportion();

    QPointer<PaneSplitter> main_;
    QPointer<QWidget> infoPane_;
    QPointer<QWidget> area_;            // the graph area (right column)
    QPointer<PaneSplitter> rows_;       // 2 to 4 panes: the two rows
    QPointer<PaneSplitter> columns_;    // 3 panes: the lower row; 4 panes: the upper row
    QPointer<PaneSplitter> columns2_;   // 4 panes: the lower row
};
