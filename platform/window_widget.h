#pragma once
// The widget of a window object: any Qt widget class whose events are offered to the object first
// (the program's messages arrive this way) and whose destruction the object hears about while the
// widget is still whole, so it can keep what it must save.

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <functional>
#include <utility>

template <class Base>
class CWindowWidget : public Base {
public:
    using Base::Base;

    ~CWindowWidget() override {
        if (onDestroy) std::exchange(onDestroy, nullptr)();
    }

    // Sees every event before the widget; returns true when it consumed it.
    std::function<bool(QEvent*)> onEvent;
    // Sees every event after the widget handled it.
    std::function<void(QEvent*)> afterEvent;
    // Runs once, at the start of the widget's destruction.
    std::function<void()> onDestroy;

protected:
    bool event(QEvent* e) override {
        if (onEvent && onEvent(e)) return true;
        const QPointer<QObject> alive(
            this);  // a deferred deletion ends this object inside Base::event
        const bool handled = Base::event(e);
        if (alive && afterEvent) afterEvent(e);
        return handled;
    }
};

// An event filter made of a function, for widgets a window object does not own the class of.
class CEventFilter : public QObject {
public:
    CEventFilter(QObject* parent, std::function<bool(QObject*, QEvent*)> filter)
        : QObject(parent), m_filter(std::move(filter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_filter(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_filter;
};
