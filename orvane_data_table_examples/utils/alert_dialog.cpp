/*
 * Builds the alert, opens it and returns without waiting for an answer. Clicking the button
 * accepts the dialog, which closes and so deletes it; a caller that keeps the returned pointer
 * needs a QPointer or the destroyed signal.
 */
#include "utils/alert_dialog.h"

#include "ov_text/ov_body_medium.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"
#include "utils/material_button.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QDialog *showAlertDialog(
    QWidget *parent, const QString &title, const QString &content, const QString &buttonText)
{
    auto *dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    QPalette pal = dialog->palette();
    // The colour is read once, when the dialog is built.
    pal.setColor(QPalette::Window, OvTheme::color(OvColorRole::surfaceContainerHigh));
    dialog->setPalette(pal);
    dialog->setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    auto *titleLabel = new QLabel(title, dialog);
    titleLabel->setObjectName("alertTitle");
    titleLabel->setFont(OvTypeScale::font(OvTextStyle::headlineSmall));
    layout->addWidget(titleLabel);
    auto *contentLabel = new QLabel(content, dialog);
    contentLabel->setObjectName("alertContent");
    contentLabel->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    contentLabel->setWordWrap(true);
    layout->addWidget(contentLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new MaterialButton(MaterialButton::Variant::text, buttonText, {}, dialog);
    QObject::connect(ok, &QAbstractButton::clicked, dialog, &QDialog::accept);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // open() replaces the application modality set by setModal(true) with window modality, so
    // other top-level windows stay usable. Unlike exec() it runs no event loop of its own.
    dialog->open();
    ok->setFocus();
    return dialog;
}
