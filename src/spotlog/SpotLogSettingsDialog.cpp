/*
 * Builds a small modal-style form around one spin box that starts at the caller's minutes; OK and
 * Cancel only close the dialog, and storing the number is left to the caller.
 */
#include "spotlog/SpotLogSettingsDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "spotlog/SpotLogSettings.h"

namespace korvex::spotlog {

SpotLogSettingsDialog::SpotLogSettingsDialog(int dupeMinutes, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("spotLogSettingsDialog"));
    setWindowTitle(QString::fromUtf8("重複確認の設定"));
    minutes_ = new QSpinBox(this);
    minutes_->setObjectName(QStringLiteral("dupeMinutesField"));
    // Set before the value: a new QSpinBox ends at 99, so a stored 600 would be cut to 99.
    minutes_->setRange(0, kMaxDupeMinutes);
    minutes_->setSuffix(QString::fromUtf8(" 分"));
    // Qt shows this text in place of the minimum, here 0, which turns the check off.
    minutes_->setSpecialValueText(QString::fromUtf8("確認しない"));
    minutes_->setValue(dupeMinutes);

    auto* note = new QLabel(
        QString::fromUtf8("同じ局を同じバンドでこの時間内に投稿していれば、投稿の前に確認します。"), this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("確認する時間"), minutes_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Cancel does not put the starting number back, so check the dialog's result before using this.
int SpotLogSettingsDialog::dupeMinutes() const { return minutes_->value(); }

}  // namespace korvex::spotlog
