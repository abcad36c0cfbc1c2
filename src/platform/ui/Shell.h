#pragma once
// Opening documents and web pages with the desktop's default program, and starting programs.
// A program is always started with a list of arguments: nothing a user typed is read by a shell.

#include <QString>
#include <QStringList>

#include <functional>

namespace ui {

// A local file, or an address ("www.example.org" without a scheme is a web address).
bool openDocument(const QString& pathOrAddress);
// Replaces the desktop's call in openDocument (tests): the handler gets the text as passed and answers
// whether it opened. An empty handler restores the desktop's call.
using DocumentOpener = std::function<bool(const QString& pathOrAddress)>;
void setDocumentOpener(DocumentOpener opener);
// Starts the program detached with the given arguments, in the given folder (empty: the current one).
bool startProgram(const QString& program, const QStringList& arguments, const QString& folder = QString());

} // namespace ui
