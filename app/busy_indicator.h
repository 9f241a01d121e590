#pragma once
// The small busy animation beside the toolbar: a ring of dots whose highlight runs round while the
// list scans. Stopped, it shows its first frame, a quiet ring.

#include <QtCore/QTimer>
#include <QtWidgets/QFrame>

class CBusyIndicator : public QFrame {
public:
    explicit CBusyIndicator(QWidget* parent = nullptr);

    void Play();  // endless loop over all frames
    void Stop();  // back to the first frame

    bool IsPlaying() const { return m_timer.isActive(); }
    int Frame() const { return m_frame; }
    static constexpr int kFrameCount = 9;  // frame 0 is the quiet ring

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_frame = 0;
};
