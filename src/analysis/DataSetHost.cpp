#include "analysis/DataSetHost.h"

#include "analysis/DataSet.h"

void DataSetHost::SetDataUpdated(bool begin)
{
    if (begin)
        DataSet::Instance().BeginBlock();
    else
        DataSet::Instance().EndBlock();
}

bool DataSetHost::AddSample(double x, double y, bool slope)
{
    // The data set's check of x and y is the only one.
    if (!DataSet::Instance().AddSample(x, y, slope)) {
        ++skipped_;
        return false;
    }
    return true;
}

std::size_t DataSetHost::AddSamples(const double* x, const double* y, std::size_t n, bool slope)
{
    const std::size_t stored = DataSet::Instance().AddSamples(x, y, n, slope);
    skipped_ += static_cast<unsigned>(n - stored);
    return stored;
}

void DataSetHost::PresetAxes(double xMin, double xMax, double yMin, double yMax)
{
    DataSet::Instance().PresetAxes(xMin, xMax, yMin, yMax);
}
