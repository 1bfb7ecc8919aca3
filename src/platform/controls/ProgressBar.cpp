#include "ProgressBar.h"

#include "ControlError.h"

#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace controls {

namespace {

// Qt's bar counts in whole steps; this many make the fill follow fractions of a percent.
constexpr int Steps = 10000;

} // namespace

ProgressBar::ProgressBar(QWidget *parent) : QWidget(parent), m_bar(new QProgressBar(this))
{
    m_bar->setRange(0, Steps);
    m_bar->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    applyValue();
}

ProgressBar::~ProgressBar() = default;

void ProgressBar::setMin(float min)
{
    setRange(min, m_max);
}

void ProgressBar::setMax(float max)
{
    setRange(m_min, max);
}

void ProgressBar::setValue(float value)
{
    if (value < m_min || value > m_max)
        raiseError(ErrInvalidPropertyValue);
    m_value = value;
    applyValue();
}

bool ProgressBar::Visible() const
{
    // Qt counts a widget never shown as hidden.
    return !(testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden());
}

void ProgressBar::setRange(float min, float max)
{
    if (!(min < max))
        raiseError(ErrInvalidPropertyValue);
    m_min = min;
    m_max = max;
    m_value = std::clamp(m_value, min, max);
    applyValue();
}

void ProgressBar::applyValue()
{
    const double share = (static_cast<double>(m_value) - m_min) / (static_cast<double>(m_max) - m_min);
    m_bar->setValue(qRound(share * Steps));
}

} // namespace controls
