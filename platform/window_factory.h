#pragma once
// The window factory: every top-level and pane window object is created by a numeric id, so no
// window names another's class. A window class T derives from CCreator<T, id>; the registration
// runs during static initialisation, before main.
//
// A window object is a plain C++ object that exists before its widget: the constructor only loads
// state, Create() makes the widget, and the object outlives the widget (it keeps what the widget
// captured when it was destroyed until the settings are saved). Link window classes into the
// program as object files (an OBJECT library or whole-archive): a static archive member that
// nothing names would be dropped by the linker, and with it its registration.

#include <map>
#include <memory>
#include <stdexcept>

class QEvent;
class QRect;
class QWidget;

// How one window object holds another. Deleting the interface deletes the whole window object.
class CFrameWindowStuff {
public:
    // Offers an event before it is dispatched; true means consumed.
    virtual bool PreTranslateMessage(QEvent* event) = 0;
    // Creates the widget as a child of parent (null for a top-level window) with the given geometry
    // (null or empty for the default); returns null on failure.
    virtual QWidget* Create(QWidget* parent, const QRect* rect) = 0;
    virtual ~CFrameWindowStuff() = default;
    // The widget, null before Create and after the widget was destroyed.
    virtual QWidget* GetHwnd() const = 0;
};

// Implements the interface for a window class T that keeps its widget in a private member m_hWnd
// and names this template its friend; T supplies Create.
template <class T>
class CFrameWindowStuffImpl : public CFrameWindowStuff {
public:
    bool PreTranslateMessage(QEvent*) override { return false; }
    QWidget* GetHwnd() const override { return static_cast<const T*>(this)->m_hWnd; }
};

namespace winfact_private {

class CWinCreatorBase {
public:
    virtual ~CWinCreatorBase() = default;
    // A new window object (no widget yet) constructed with the address of its parent's widget
    // member.
    virtual std::unique_ptr<CFrameWindowStuff> Create(QWidget** parentHandle) = 0;
};

template <class T, int id>
class standard_creator : public CWinCreatorBase {
public:
    std::unique_ptr<CFrameWindowStuff> Create(QWidget** parentHandle) override {
        return std::make_unique<T>(parentHandle);
    }
};

// Creators by id; the first registration of an id wins. Owns the creators.
class CWinFactoryPrivate {
public:
    void Register(int id, std::unique_ptr<CWinCreatorBase> creator);
    CWinCreatorBase* Find(int id) const;

private:
    std::map<int, std::unique_ptr<CWinCreatorBase>> m_creators;
};

// What a use of a singleton after its destruction throws; what() is "Dead reference!!".
class CDeadReference : public std::logic_error {
public:
    CDeadReference() : std::logic_error("Dead reference!!") {}
};

// One instance, built on first use and destroyed at process exit; any use after that throws
// CDeadReference (it can only happen during static destruction).
template <class T>
class singleton {
public:
    static T& instance() {
        if (s_dead) throw CDeadReference();
        if (!s_instance) Create();
        return *s_instance;
    }

private:
    struct Holder {
        T value;
        ~Holder() {
            s_instance = nullptr;
            s_dead = true;
        }
    };
    static void Create() {
        static Holder holder;
        s_instance = &holder.value;
    }
    // Constant-initialised, so they hold before any dynamic initialisation runs.
    static inline T* s_instance = nullptr;
    static inline bool s_dead = false;
};

using factory = singleton<CWinFactoryPrivate>;

bool RegisterCreator(int id, std::unique_ptr<CWinCreatorBase> creator);

}  // namespace winfact_private

// Base of every window class T registered under id.
template <class T, int id>
class CCreator {
protected:
    CCreator() { (void)&s_registered; }  // names the registration so it is instantiated with T

private:
    static inline const bool s_registered = winfact_private::RegisterCreator(
        id, std::make_unique<winfact_private::standard_creator<T, id>>());
};

// The window object registered under id, constructed with parentHandle; null (after the message
// "Window not registered") when no class is registered under id.
std::unique_ptr<CFrameWindowStuff> CreateWindowObject(int id, QWidget** parentHandle);

// Window ids.
enum : int { kViewWindowId = 1, kMainFrameWindowId = 2, kListWindowId = 3, kTreeWindowId = 4 };
