#pragma once
// Forms that exist once per class: created on first use in the global named after the form, kept
// hidden between uses, and the global cleared when the form goes away (with its owner, say), so the
// next use makes a fresh one instead of reaching a freed form.

#include <QObject>
#include <QWidget>

namespace ui {

template <class Form>
Form* formInstance(Form*& global, QWidget* owner)
{
    if (!global) {
        Form* form = new Form(owner);
        global = form;
        QObject::connect(form, &QObject::destroyed, [&global, form] {
            if (global == form)
                global = nullptr;
        });
    }
    return global;
}

} // namespace ui
