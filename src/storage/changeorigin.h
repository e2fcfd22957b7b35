#pragma once

#include <QMetaType>

// Who made a change to the stores: the user (through the interface, an import, an undo) or a
// sync applying what a server sent or marking what it pushed. A store's change notice carries
// it, so that a change made by a sync does not ask for another sync.
enum class ChangeOrigin { User, Sync };

Q_DECLARE_METATYPE(ChangeOrigin)
