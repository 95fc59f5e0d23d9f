#include "rig/RigSourceChoice.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "text/QtText.h"

namespace korvex::rig {

RigSourceChoice::RigSourceChoice(const RigSettings& current, QWidget* parent)
    : QWidget(parent),
      hamlibSource_(new QRadioButton(QString::fromUtf8("無線機 (Hamlib)"), this)),
      wsjtxSource_(new QRadioButton(QString::fromUtf8("WSJT-X / JTDX (UDP)"), this)),
      udpPort_(new QSpinBox(this)),
      udpGroup_(new QLineEdit(text::ToQString(current.udpGroup), this)),
      groupProblem_(new QLabel(QString::fromUtf8("マルチキャストのグループアドレスではありません。"), this)) {
    setObjectName(QStringLiteral("sourceChoice"));
    hamlibSource_->setObjectName(QStringLiteral("hamlibSource"));
    wsjtxSource_->setObjectName(QStringLiteral("wsjtxSource"));
    auto* sources = new QButtonGroup(this);
    sources->addButton(hamlibSource_);
    sources->addButton(wsjtxSource_);
    (current.source == RigSource::Wsjtx ? wsjtxSource_ : hamlibSource_)->setChecked(true);

    udpPort_->setObjectName(QStringLiteral("udpPortEdit"));
    udpPort_->setRange(1, 65535);
    udpPort_->setValue(current.udpPort);
    udpGroup_->setObjectName(QStringLiteral("udpGroupEdit"));
    udpGroup_->setPlaceholderText(QString::fromUtf8("空欄: 127.0.0.1 で受信   例: 239.255.0.1"));
    groupProblem_->setObjectName(QStringLiteral("udpGroupProblem"));

    auto* choice = new QHBoxLayout;
    choice->addWidget(hamlibSource_);
    choice->addWidget(wsjtxSource_);
    choice->addStretch(1);
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QString::fromUtf8("取り込み元"), choice);
    form->addRow(QString::fromUtf8("UDP ポート"), udpPort_);
    form->addRow(QString::fromUtf8("マルチキャスト グループ"), udpGroup_);
    form->addRow(QString(), groupProblem_);

    connect(sources, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (!checked) return;
        ShowState();
        emit changed();
    });
    connect(udpPort_, &QSpinBox::valueChanged, this, &RigSourceChoice::changed);
    connect(udpGroup_, &QLineEdit::textChanged, this, [this] {
        ShowState();
        emit changed();
    });
    ShowState();
}

RigSource RigSourceChoice::source() const {
    return wsjtxSource_->isChecked() ? RigSource::Wsjtx : RigSource::Hamlib;
}

bool RigSourceChoice::acceptable() const {
    const QString group = udpGroup_->text().trimmed();
    return source() == RigSource::Hamlib || group.isEmpty() || QHostAddress(group).isMulticast();
}

void RigSourceChoice::WriteInto(RigSettings& settings) const {
    settings.source = source();
    settings.udpPort = udpPort_->value();
    settings.udpGroup = text::ToCp932(udpGroup_->text().trimmed());
}

void RigSourceChoice::ShowState() {
    const bool wsjtx = source() == RigSource::Wsjtx;
    udpPort_->setEnabled(wsjtx);
    udpGroup_->setEnabled(wsjtx);
    groupProblem_->setVisible(!acceptable());
}

}  // namespace korvex::rig
