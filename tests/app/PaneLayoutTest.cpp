#include "app/PaneLayout.h"

#include <QLabel>
#include <QSplitter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "app/Preferences.h"
#include "platform/Profile.h"

namespace {

// Panes are labels named after their kind; the marker records which one is active.
class PaneLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        platform::Profile::SetFileForTesting(folder_.filePath("profile.ini").toStdString());
    }
    void TearDown() override
    {
        layout_.reset();
        window_.reset();
        platform::Profile::SetFileForTesting("");
    }

    void Open(int panes)
    {
        SetPrefInt(PREF_WINDOW_CONFIGURATION, ConfigurationFromPaneCount(panes));
        window_ = std::make_unique<QWidget>();
        window_->resize(1000, 800);
        layout_ = std::make_unique<PaneLayout>(
            [](GraphKind kind, QWidget* parent) {
                auto* view = new QLabel(parent);
                view->setObjectName(QString::number(kind));
                return view;
            },
            [this](QWidget* view, bool active) { if (active) activeView_ = view; });
        QWidget* splitter = layout_->Create(window_.get(), new QLabel("info"));
        splitter->resize(1000, 800);
        window_->show();
    }

    std::array<GraphKind, 4> Kinds() const { return layout_->Kinds(); }

    QTemporaryDir folder_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<PaneLayout> layout_;
    QWidget* activeView_ = nullptr;
};

TEST_F(PaneLayoutTest, KindSwapKeepsAPermutation)
{
    Open(4);
    layout_->ActivateView(layout_->View(2));
    EXPECT_EQ(activeView_, layout_->View(2));
    layout_->SetActiveKind(GraphSource);
    const std::array<GraphKind, 4> expected{GraphSmooth, GraphSpectrum, GraphSource, GraphHistogram};
    EXPECT_EQ(Kinds(), expected);
    EXPECT_EQ(layout_->View(2)->objectName(), "0");
    EXPECT_EQ(layout_->ViewOfKind(GraphSource), layout_->View(2));
    EXPECT_EQ(activeView_, layout_->View(2));
}

TEST_F(PaneLayoutTest, FewerPanesActivateTheFirstWhenTheActiveIsGone)
{
    Open(3);
    layout_->ActivateNext();
    layout_->ActivateNext();
    EXPECT_EQ(layout_->Active(), 2);
    EXPECT_TRUE(layout_->SetCount(1));
    EXPECT_EQ(layout_->Active(), 0);
    EXPECT_EQ(activeView_, layout_->View(0));
    EXPECT_EQ(layout_->View(2), nullptr);
    EXPECT_EQ(layout_->ViewOfKind(GraphSmooth), nullptr);   // remembered, not shown
}

TEST_F(PaneLayoutTest, SameCountMakesRowsEqual)
{
    Open(2);
    auto* rows = qobject_cast<QSplitter*>(layout_->View(0)->parentWidget());
    ASSERT_NE(rows, nullptr);
    rows->setSizes({600, 200});
    emit rows->splitterMoved(600, 1);
    EXPECT_NEAR(layout_->CurrentProportions()[PROPORTION_2_ROWS], 0.75, 0.01);
    EXPECT_FALSE(layout_->SetCount(1));
    EXPECT_DOUBLE_EQ(layout_->CurrentProportions()[PROPORTION_2_ROWS], 0.5);
    const QList<int> sizes = rows->sizes();
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 1);
}

TEST_F(PaneLayoutTest, GraphsOrderAndProportionsAreStoredAndRestored)
{
    SetPrefInt(PREF_GRAPHS_ORDER, 0x00010203);   // histogram first
    Open(1);
    EXPECT_EQ(layout_->View(0)->objectName(), "3");
    layout_->MaximizeActive();                   // one pane already: nothing changes
    EXPECT_EQ(layout_->Count(), 0);

    layout_->SetCount(3);
    layout_->SetActiveKind(GraphSpectrum);
    layout_->Store();
    EXPECT_EQ(GetPrefInt(PREF_GRAPHS_ORDER), PaneLayout::OrderFromKinds(Kinds()));
    EXPECT_EQ(Kinds()[0], GraphSpectrum);

    const std::array<GraphKind, 4> bad = PaneLayout::KindsFromOrder(0x03030100);
    const std::array<GraphKind, 4> standard{GraphSource, GraphSpectrum, GraphSmooth, GraphHistogram};
    EXPECT_EQ(bad, standard);   // not a permutation: the default order
}

TEST_F(PaneLayoutTest, TheStabilityKindTakesTheActivePlaceAndIsStored)
{
    Open(2);
    layout_->ActivateView(layout_->View(1));
    layout_->SetActiveKind(GraphStability);   // held by no position: replaces the spectrum
    const std::array<GraphKind, 4> expected{GraphSource, GraphStability, GraphSmooth, GraphHistogram};
    EXPECT_EQ(Kinds(), expected);
    EXPECT_EQ(layout_->View(1)->objectName(), "4");
    layout_->SetActiveKind(GraphSpectrum);    // and back
    const std::array<GraphKind, 4> standard{GraphSource, GraphSpectrum, GraphSmooth, GraphHistogram};
    EXPECT_EQ(Kinds(), standard);
    layout_->SetActiveKind(GraphStability);
    layout_->Store();
    EXPECT_EQ(PaneLayout::KindsFromOrder(GetPrefInt(PREF_GRAPHS_ORDER)), expected);
    // Four different kinds of the five; a sixth kind or a repeated one is not an order.
    EXPECT_EQ(PaneLayout::KindsFromOrder(0x05020100), standard);
    EXPECT_EQ(PaneLayout::KindsFromOrder(0x04040100), standard);
}

TEST_F(PaneLayoutTest, InformationPaneHidesAndComesBackWithItsWidth)
{
    SetPrefInt(PREF_INFO_BAR_SIZE, 240);
    Open(1);
    EXPECT_TRUE(layout_->InfoPaneShown());
    layout_->HideInfoPane();
    EXPECT_FALSE(layout_->InfoPaneShown());
    layout_->Store();
    EXPECT_EQ(GetPrefInt(PREF_INFO_BAR_SHOWN), 0);
    EXPECT_EQ(GetPrefInt(PREF_INFO_BAR_SIZE), 240);
    layout_->ShowInfoPane();
    EXPECT_TRUE(layout_->InfoPaneShown());
    EXPECT_EQ(layout_->InfoPane()->width(), 240);
}

} // namespace
