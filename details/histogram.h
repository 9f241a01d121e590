#pragma once
// A small child window that paints a bar chart: one bar per value, its share of the total written
// inside, its caption below. It takes no input.

#include <QtGui/QColor>
#include <QtWidgets/QFrame>
#include <string>
#include <vector>

class CHistogram : public QFrame {
public:
    // decimals <= 0: shares as whole percentages; otherwise with one decimal.
    explicit CHistogram(int decimals, QWidget* parent = nullptr);

    // Each also gives the chart its accessible description: every caption with its share.
    void SetValues(const std::vector<float>& values);
    void SetLabels(const std::vector<std::string>& labels);
    const std::vector<float>& Values() const { return m_values; }
    const std::vector<std::string>& Labels() const { return m_labels; }

    std::vector<QColor> m_colors;  // used in turn; at most 20
    std::string m_strFontName;     // empty: the dialog's default face

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Describe();

    std::vector<float> m_values;
    std::vector<std::string> m_labels;
    int m_nDecimals;
};
