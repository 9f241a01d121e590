#include "platform/message_box.h"

#include <QtCore/QDebug>
#include <QtCore/QString>

namespace {
MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void ShowMessageBox(const std::string& text, const std::string& caption) {
    if (Handler()) {
        Handler()(text, caption);
        return;
    }
    qWarning().noquote() << QString::fromStdString(caption) << QString::fromStdString(text);
}
