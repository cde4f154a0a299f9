#include "analysis/SmoothAnalysis.h"

#include "analysis/MovingAverage.h"
#include "platform/MessageBox.h"

SmoothAnalysis::SmoothAnalysis() = default;
SmoothAnalysis::~SmoothAnalysis() = default;

bool SmoothAnalysis::Init(const std::string& name, SourceData* parent)
{
    live_ = false;
    return Analysis::Init(name, parent);
}

bool SmoothAnalysis::Calculate()
{
    done_.Reset();
    SourceData* parent = GetParent();
    if (!parent) {
        done_.Set();
        return false;
    }
    parent->StartRead();
    const std::size_t from = GetAnalyzeFrom(), to = GetAnalyzeTo();
    const std::size_t n = to > from ? to - from : 0;
    if (n < 2) {
        parent->StopRead();
        platform::ShowMessageBox("Can't smooth 1 sample.", "Unsufficient data", platform::BoxButtons::Ok,
                                 platform::BoxIcon::Exclamation);
        done_.Set();
        return false;
    }
    const unsigned width = NarrowedAverageWidth(n, nAverage.load());
    LockData();
    Reset();
    AppendMovingAverages(*parent, from, n - width + 1, width, *this, [this] { return StopRequested(); });
    AdjustSizeTo();
    UnlockData();
    parent->StopRead();
    done_.Set();
    return true;
}

std::size_t SmoothAnalysis::ParentEnd() const
{
    const SourceData* parent = GetParent();
    const std::size_t n = parent->GetnSamples();
    const std::size_t drawTo = parent->GetDrawTo();
    if (parent->IsReceiving() && drawTo == 0)
        return n;
    return drawTo;
}

void SmoothAnalysis::StartLive()
{
    done_.Reset();
    if (SourceData* parent = GetParent()) {
        const std::size_t n = parent->GetnSamples();
        if (n != 0 && ParentEnd() >= 2) {
            LockData();
            liveWidth_ = NarrowedAverageWidth(n, nAverage.load());
            Reset();
            doneUpTo_ = possibleUpTo_ = 0;
            live_ = true;
            UnlockData();
        }
    }
    done_.Set();
}

void SmoothAnalysis::LiveStep()
{
    SourceData* parent = GetParent();
    if (!live_ || !parent)
        return;
    done_.Reset();
    doneUpTo_ = possibleUpTo_;
    LockData();
    parent->StartRead();
    const std::size_t end = std::min(ParentEnd(), parent->GetnSamples());
    const unsigned width = liveWidth_;
    if (end >= width && end - width + 1 > doneUpTo_)
        possibleUpTo_ = end - width + 1;
    doneUpTo_ += AppendMovingAverages(*parent, doneUpTo_, possibleUpTo_ - doneUpTo_, width, *this,
                                      [this] { return StopRequested(); });
    possibleUpTo_ = doneUpTo_;
    if (const std::size_t last = nLastSamplesToDraw.load(); last != 0)
        SetDrawFrom(possibleUpTo_ > last ? possibleUpTo_ - last : 0);
    SetDrawTo(possibleUpTo_);
    parent->StopRead();
    UnlockData();
    done_.Set();
}

void SmoothAnalysis::EndLive()
{
    live_ = false;
    AdjustSizeTo();
}
