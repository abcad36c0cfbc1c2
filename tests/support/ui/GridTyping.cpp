/*
 * Drives a grid or a text box through mouse and key events sent by Qt Test. Typing into a cell
 * brings the window up, clicks the cell to make it current, sends the text key by key and ends
 * with the key the entry asks for. The target is looked up anew for each key, because the focus
 * moves from the grid to the editor during the entry. Events are processed after each step so that
 * the next one finds the focus where the last one left it.
 */
#include "support/ui/GridTyping.h"

#include <QHeaderView>
#include <QWindow>

#include <gtest/gtest.h>

namespace testsupport {

void bringUp(QWidget& widget)
{
    QWidget* window = widget.window();
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QApplication::processEvents();
}

QWidget* keyboardTarget(QWidget& fallback)
{
    // No widget has the focus while the application has no active window; the key then goes to the
    // fallback.
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : &fallback;
}

void clickCell(QAbstractItemView& view, int row, int column)
{
    bringUp(view);
    const QModelIndex index = view.model()->index(row, column);
    ASSERT_TRUE(index.isValid()) << "no cell " << row << "," << column;
    // Scrolling comes before the rectangle is read, since visualRect depends on the scroll
    // position. It is in viewport coordinates, hence the click on the viewport and not on the
    // view.
    view.scrollTo(index);
    const QRect rect = view.visualRect(index);
    ASSERT_TRUE(view.viewport()->rect().contains(rect.center())) << "cell " << row << "," << column << " out of sight";
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QApplication::processEvents();
}

void typeKeys(QWidget& fallback, const QString& text)
{
    for (const QChar c : text) {
        // A letter outside ASCII ("ü", "Ł") has no key of its own here: it comes as the text of a key.
        if (c.unicode() < 0x80)
            QTest::keyClick(keyboardTarget(fallback), c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, keyboardTarget(fallback), Qt::Key_unknown, QString(c), Qt::NoModifier);
        // An editor opened by this key must have the focus before the next key looks for its
        // target: for "12" typed on a grid, "1" may open the editor that then receives "2".
        QApplication::processEvents();
    }
}

void typeIntoBox(QLineEdit& box, const QString& text)
{
    bringUp(box);
    if (QApplication::focusWidget() != &box) {
        QTest::mouseClick(&box, Qt::LeftButton);
        QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), &box) << box.objectName().toStdString() << " takes no keys";
    // The first key typed replaces the selection. An empty text sends no key, so the box keeps
    // what it held.
    pressKey(box, Qt::Key_A, Qt::ControlModifier);
    typeKeys(box, text);
    pressKey(box, Qt::Key_Tab);
}

void pressKey(QWidget& fallback, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyboardTarget(fallback), key, modifiers);
    QApplication::processEvents();
}

void typeIntoCell(QAbstractItemView& view, int row, int column, const QString& text, CellEntry how)
{
    // A cell whose editor is still open (a value refused) is mended in the editor: clicked into, its text
    // selected, typed over.
    const QModelIndex index = view.model()->index(row, column);
    // indexWidget also returns an editor the view has open on the cell. A double-click entry takes
    // the other branch even then, as it opens the editor by itself.
    if (QWidget* editor = view.indexWidget(index); editor && how != CellEntry::DoubleClick) {
        bringUp(view);
        QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, editor->rect().center());
        pressKey(view, Qt::Key_A, Qt::ControlModifier);
    } else {
        clickCell(view, row, column);
    }
    if (how == CellEntry::DoubleClick) {
        // Read again because the first click may have scrolled a partly visible cell.
        const QRect rect = view.visualRect(index);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QApplication::processEvents();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != &view && view.viewport()->isAncestorOf(editor))
            << "a double click opens the cell's editor";
    }
    // The view is only the fallback here: with an editor open, the keys go to the editor.
    typeKeys(view, text);
    switch (how) {
    case CellEntry::Return:
    case CellEntry::DoubleClick: pressKey(view, Qt::Key_Return); break;
    case CellEntry::Tab: pressKey(view, Qt::Key_Tab); break;
    // No closing key is sent, so a further call for the same cell can find the editor still open
    // and type over its text.
    case CellEntry::Pending: break;
    }
    // Work the view queued for after its editor closed.
    QApplication::processEvents();
}

int columnTitled(const QAbstractItemView& view, const QString& name)
{
    const QAbstractItemModel* model = view.model();
    // Returns the first match, ignoring case, as a model column, which is the numbering clickCell
    // and typeIntoCell expect.
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace testsupport
