#pragma once
// The pieces the filter-value dialogs are made of: a labelled box, and OK and Cancel on a navy strip.

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace filterdialog {

QLineEdit* addRow(QVBoxLayout* layout, QLabel*& label, const char* labelName, const char* caption, const char* editName);
void addButtons(QVBoxLayout* layout, QDialog& dialog, QPushButton*& ok, QPushButton*& cancel);

} // namespace filterdialog
