#pragma once
// A Material-style alert dialog: a title, a content text and one text button that closes it.
//
//   showAlertDialog(this, "Saved state required", "Please save a state first", "OK");
//
// The dialog is modal to its window and deletes itself when closed; the call returns at once.

#include <QString>

class QDialog;
class QWidget;

QDialog *showAlertDialog(
    QWidget *parent, const QString &title, const QString &content, const QString &buttonText);
