#include "platform/window/DialogMessageMap.h"

void DialogMessageMap::Add(Notification what, int id, Handler handler)
{
    entries.push_back({what, id, std::move(handler)});
}

bool DialogMessageMap::Dispatch(Notification what, int id) const
{
    const Entry* entry = Find(what, id);
    if (!entry)
        return false;
    // A copy: the handler may add entries (and so move the table) while it runs.
    Handler handler = entry->handler;
    handler(id);
    return true;
}

bool DialogMessageMap::Handles(Notification what, int id) const
{
    return Find(what, id) != nullptr;
}

const DialogMessageMap::Entry* DialogMessageMap::Find(Notification what, int id) const
{
    for (const Entry& entry : entries)
        if (entry.what == what && (entry.id == id || entry.id == kAnyId))
            return &entry;
    return nullptr;
}
