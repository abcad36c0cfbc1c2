#pragma once
// Which window a message box or dialog belongs to. A window manager stacks a box above the window it
// belongs to, even one that stays on top; a box that belongs to another window can open beneath it.

#include "platform/ui/Dialogs.h"

namespace ui {

// MessageDlg with the window the box belongs to: owner when given, otherwise the window the user is in
// (dialogOwner). MessageDlg without an owner is this with none given.
int MessageDlg(const QString& text, MsgType type, Buttons buttons, QWidget* owner);
// The default error box, belonging to owner.
void ShowException(const std::exception& error, QWidget* owner);

// While a message handler runs: the window the box of that message would belong to.
QWidget* messageOwner();

// The window a box or dialog belongs to: owner's window when given, otherwise the window the user is
// in, the topmost modal window when one is open (it takes every click), else the active window.
QWidget* dialogOwner(QWidget* owner = nullptr);

} // namespace ui
