#pragma once
// The details window's spectrum tab: the spectrogram as the worker draws it while the file
// decodes, then the verdict with its reasons and the two cut-offs under it. The picture's
// context menu saves it as a PNG file.

#include <QtWidgets/QWidget>
#include <string>

#include "details/details_spectrum.h"
#include "spectrum/rgb_picture.h"

class QAction;
class QLabel;

// Paints the picture as large as it fits, its proportions kept.
class CSpectrogramView : public QWidget {
public:
    explicit CSpectrogramView(QWidget* parent = nullptr);
    void SetPicture(RgbPicture picture);
    const RgbPicture& Picture() const { return m_picture; }
    QSize sizeHint() const override;
    // As high as the picture is at that width, so that the texts follow right under it.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RgbPicture m_picture;
};

class CSpectrumPage : public QWidget {
public:
    // path: the audio file, whose name the saved picture's suggested name follows.
    CSpectrumPage(std::string path, QWidget* parent);

    // Before the decode starts, a line of what is going on instead of the verdict.
    void ShowWaiting(const QString& text);
    void Show(DetailsSpectrumUpdate update);
    // Asks where to save the picture and writes it there; a failure is told in a box.
    void SavePicture();

    bool Finished() const { return m_finished; }
    double Share() const { return m_share; }
    CSpectrogramView* View() const { return m_view; }
    QAction* SaveAction() const { return m_save; }
    QLabel* VerdictLabel() const { return m_verdict; }
    QLabel* ReasonsLabel() const { return m_reasons; }
    QLabel* CutoffsLabel() const { return m_cutoffs; }

private:
    std::string m_path;
    bool m_finished = false;
    double m_share = 0.0;
    CSpectrogramView* m_view;
    QAction* m_save;
    QLabel* m_verdict;
    QLabel* m_reasons;
    QLabel* m_cutoffs;
};
