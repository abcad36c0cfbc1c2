// Print > Show State: the check mark flips and the setting follows it where its key exists.
#include "app/Main.h"
#include "platform/sys/Registry.h"
#include "support/app/MainWindowFixture.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

class ShowState : public testsupport::MainWindowFixture {
protected:
    static std::optional<bool> stored() { return ui::RegistryKey(QStringLiteral("Print")).readBool("ShowState"); }
};

TEST_F(ShowState, EachClickFlipsTheMarkAndStoresIt)
{
    ASSERT_EQ(stored(), false); // written at start-up
    ASSERT_FALSE(form->ShowState1->isChecked());

    form->ShowState1Click(form->ShowState1);
    EXPECT_TRUE(form->ShowState1->isChecked());
    EXPECT_EQ(stored(), true);

    form->ShowState1->trigger(); // through the menu: the command alone sets the mark
    EXPECT_FALSE(form->ShowState1->isChecked());
    EXPECT_EQ(stored(), false);

    restart(); // read back on the next start
    EXPECT_FALSE(form->ShowState1->isChecked());
}

TEST_F(ShowState, AMissingKeyIsNotCreated)
{
    ui::RegistryKey::remove(QStringLiteral("Print"));
    form->ShowState1Click(form->ShowState1);
    EXPECT_TRUE(form->ShowState1->isChecked());
    EXPECT_FALSE(ui::RegistryKey::exists(QStringLiteral("Print")));
}

} // namespace
