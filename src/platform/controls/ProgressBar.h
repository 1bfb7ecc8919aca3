#pragma once

// The progress bar: a single-precision Value between Min and Max (0 and 100 unless set), shown
// as the filled share of the bar, without text.
#include <QWidget>

class QProgressBar;

namespace controls {

class ProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressBar(QWidget *parent = nullptr);
    ~ProgressBar() override;

    // Min stays below Max; a new range that leaves Value outside moves it to the nearer end.
    float Min() const { return m_min; }
    void setMin(float min);
    float Max() const { return m_max; }
    void setMax(float max);

    // A value outside Min..Max is refused.
    float Value() const { return m_value; }
    void setValue(float value);

    // The bar's own visibility, whether or not its window is shown: true until it is hidden.
    bool Visible() const;

private:
    void setRange(float min, float max);
    void applyValue();

    QProgressBar *m_bar;
    float m_min = 0.0F;
    float m_max = 100.0F;
    float m_value = 0.0F;
};

} // namespace controls
