/*
 * Puts handlers of its own in place of the program's dialogs and answers them from queues that a
 * test fills beforehand. Each kind of dialog has its own queue, so the order is checked among
 * messages or among forms, but not between a message and a form. A handler first records what was
 * shown, then takes the front entry of its queue; an empty queue fails the test and answers as a
 * cancel. The destructor reports what is left in the queues and then hands back empty handlers.
 */
#include "support/ui/DialogScript.h"

#include <QDialog>

namespace testsupport {

namespace {

// Gives the word for a type in failure texts only; a value outside the listed cases reads "?".
const char* typeName(ui::MsgType type)
{
    switch (type) {
    case ui::mtWarning: return "warning";
    case ui::mtError: return "error";
    case ui::mtInformation: return "information";
    case ui::mtConfirmation: return "confirmation";
    case ui::mtCustom: return "plain";
    }
    return "?";
}

// Compares with regard to case. For a shown "Disk is full", an expected "Disk" passes as Contains
// and as Prefix but fails as Exact.
bool matches(const QString& shown, const QString& expected, TextMatch match)
{
    switch (match) {
    case TextMatch::Contains: return shown.contains(expected);
    case TextMatch::Exact: return shown == expected;
    case TextMatch::Prefix: return shown.startsWith(expected);
    }
    return false;
}

// The answer of the next open or save dialog.
ui::FileDialogAnswer answerFileDialog(QList<ui::FileDialogAnswer>& answers, const char* dialog,
                                      const ui::FileDialogOptions& options)
{
    if (answers.isEmpty()) {
        ADD_FAILURE() << "unexpected " << dialog << " dialog \"" << options.title.toStdString() << "\" for "
                      << options.fileName.toStdString();
        // The empty string becomes an answer with an empty path, which stands for a cancel.
        return QString();
    }
    return answers.takeFirst();
}

} // namespace

DialogScript::DialogScript()
{
    // The handlers hold this, so the script must stay where it is and outlive every dialog it
    // answers. The buttons offered are not passed on: an answer is not checked against them.
    ui::setMessageHandler(
        [this](const QString& text, ui::MsgType type, ui::Buttons) { return answerMessage(text, type); });
    ui::setModalHandler([this](QDialog& form) {
        formsShown_ << form.objectName();
        if (modals_.isEmpty()) {
            ADD_FAILURE() << "unexpected form: " << form.objectName().toStdString();
            return int(ui::mrCancel);
        }
        // Taken off the queue before fill runs, because fill may itself lead to another modal
        // form, which must meet the following expectation. A wrong name fails the test without
        // stopping it, and fill still runs on the form that came.
        const Modal next = modals_.takeFirst();
        EXPECT_EQ(form.objectName().toStdString(), next.name.toStdString());
        return next.fill(form);
    });
    ui::setOpenFileHandler([this](const ui::FileDialogOptions& options) {
        openShown_ << options;
        return answerFileDialog(openAnswers_, "open", options);
    });
    ui::setSaveFileHandler([this](const ui::FileDialogOptions& options) {
        saveShown_ << options;
        return answerFileDialog(saveAnswers_, "save", options);
    });
    ui::setFontHandler([this](QFont& font) {
        fontsShown_ << font;
        if (fontAnswers_.isEmpty()) {
            ADD_FAILURE() << "unexpected font dialog for " << font.family().toStdString();
            return false;
        }
        const std::optional<QFont> chosen = fontAnswers_.takeFirst();
        // Without a chosen font the caller's font stays as it was and the result is false, as for
        // a cancel.
        if (chosen)
            font = *chosen;
        return chosen.has_value();
    });
}

DialogScript::~DialogScript()
{
    verify();
    ui::setMessageHandler({});
    ui::setModalHandler({});
    ui::setOpenFileHandler({});
    ui::setSaveFileHandler({});
    ui::setFontHandler({});
}

int DialogScript::answerMessage(const QString& text, ui::MsgType type)
{
    messagesShown_ << text;
    // Allowed texts are tried before the queue, so a message that fits one never uses up an
    // expectation. With "saved" both allowed and expected, the message gets mrOk and the
    // expectation stays queued for verify() to report.
    for (const QString& allowed : allowed_)
        if (text.contains(allowed))
            return ui::mrOk;
    if (messages_.isEmpty()) {
        ADD_FAILURE() << "unexpected message (" << typeName(type) << "): " << text.toStdString();
        return ui::mrCancel;
    }
    const Message next = messages_.takeFirst();
    // An expectation without a type accepts any type. A mismatch is reported, yet the expectation
    // is used up and its answer returned, so the code under test runs on and later messages meet
    // later expectations.
    EXPECT_TRUE(matches(text, next.text, next.match) && (!next.type || *next.type == type))
        << "message (" << typeName(type) << ") \"" << text.toStdString() << "\" where ("
        << (next.type ? typeName(*next.type) : "any type") << ") \"" << next.text.toStdString() << "\" was expected";
    return next.answer;
}

void DialogScript::expectMessage(const QString& text, int answer)
{
    messages_.append({text, std::nullopt, answer, TextMatch::Contains});
}

void DialogScript::expectMessage(ui::MsgType type, const QString& text, int answer, TextMatch match)
{
    messages_.append({text, type, answer, match});
}

void DialogScript::allowMessage(const QString& text)
{
    allowed_ << text;
}

void DialogScript::expectModal(const QString& objectName, std::function<int(QDialog&)> fill)
{
    modals_.append({objectName, std::move(fill)});
}

void DialogScript::expectOpenFile(const QString& path, int filterIndex)
{
    openAnswers_ << ui::FileDialogAnswer(path, filterIndex);
}

void DialogScript::expectSaveFile(const QString& path, int filterIndex)
{
    saveAnswers_ << ui::FileDialogAnswer(path, filterIndex);
}

void DialogScript::expectFont(const std::optional<QFont>& chosen)
{
    fontAnswers_ << chosen;
}

bool DialogScript::done() const
{
    // The allowed texts are left out, as they need not be shown at all.
    return messages_.isEmpty() && modals_.isEmpty() && openAnswers_.isEmpty() && saveAnswers_.isEmpty()
           && fontAnswers_.isEmpty();
}

void DialogScript::verify()
{
    for (const Message& m : messages_)
        ADD_FAILURE() << "message never shown: " << m.text.toStdString();
    for (const Modal& m : modals_)
        ADD_FAILURE() << "form never shown: " << m.name.toStdString();
    for (const ui::FileDialogAnswer& answer : openAnswers_)
        ADD_FAILURE() << "open dialog never shown, meant to answer \"" << answer.path.toStdString() << "\"";
    for (const ui::FileDialogAnswer& answer : saveAnswers_)
        ADD_FAILURE() << "save dialog never shown, meant to answer \"" << answer.path.toStdString() << "\"";
    if (!fontAnswers_.isEmpty())
        ADD_FAILURE() << fontAnswers_.size() << " font dialog(s) never shown";
    // Emptied so that the destructor's own call does not report the same expectations again; the
    // lists of what was shown are kept.
    messages_.clear();
    modals_.clear();
    openAnswers_.clear();
    saveAnswers_.clear();
    fontAnswers_.clear();
}

} // namespace testsupport
