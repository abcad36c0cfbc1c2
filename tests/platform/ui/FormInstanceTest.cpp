// A form kept in its global is made once, and made afresh after its owner took it away.
#include "platform/ui/FormInstance.h"

#include <QDialog>
#include <gtest/gtest.h>
#include <memory>

namespace {

QDialog* Kept = nullptr;

TEST(FormInstance, MadeOnceAndMadeAfreshOnceItsOwnerIsGone)
{
    auto owner = std::make_unique<QWidget>();
    QDialog* first = ui::formInstance(Kept, owner.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), owner.get());
    EXPECT_EQ(ui::formInstance(Kept, owner.get()), first);

    owner.reset(); // frees the form with it
    EXPECT_EQ(Kept, nullptr);

    QWidget other;
    QDialog* second = ui::formInstance(Kept, &other);
    EXPECT_EQ(Kept, second);
    EXPECT_EQ(second->parentWidget(), &other);
    delete second;
    EXPECT_EQ(Kept, nullptr);
}

} // namespace
