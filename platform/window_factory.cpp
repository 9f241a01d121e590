/*
 * Keeps window creators by id and builds window objects from them. Registrations fill the
 * singleton's map during static initialisation; CreateWindowObject later looks an id up there and
 * lets the creator it finds build the object.
 */
#include "platform/window_factory.h"

#include "platform/message_box.h"

namespace winfact_private {

void CWinFactoryPrivate::Register(int id, std::unique_ptr<CWinCreatorBase> creator) {
    m_creators.emplace(id, std::move(creator));  // an id already present keeps its first creator
}

CWinCreatorBase* CWinFactoryPrivate::Find(int id) const {
    auto it = m_creators.find(id);
    return it == m_creators.end() ? nullptr : it->second.get();
}

bool RegisterCreator(int id, std::unique_ptr<CWinCreatorBase> creator) {
    factory::instance().Register(id, std::move(creator));
    // The constant result gives CCreator's static member something to be initialised with, which
    // is what triggers the call.
    return true;
}

}  // namespace winfact_private

std::unique_ptr<CFrameWindowStuff> CreateWindowObject(int id, QWidget** parentHandle) {
    winfact_private::CWinCreatorBase* creator = winfact_private::factory::instance().Find(id);
    if (!creator) {
        ShowMessageBox("Window not registered");
        return nullptr;
    }
    return creator->Create(parentHandle);
}
