#include "rig/RigSourceChoice.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "rig/RigNetworkAddress.h"
#include "rig/RigSources.h"
#include "text/QtText.h"

namespace korvex::rig {

RigSourceChoice::RigSourceChoice(const RigSettings& current, QWidget* parent)
    : QWidget(parent),
      hamlibSource_(new QRadioButton(QString::fromUtf8("無線機 (Hamlib)"), this)),
      wsjtxSource_(new QRadioButton(QString::fromUtf8("WSJT-X / JTDX (UDP)"), this)),
      udpPort_(new QSpinBox(this)),
      udpGroup_(new QLineEdit(text::ToQString(current.udpGroup), this)),
      groupProblem_(new QLabel(QString::fromUtf8("マルチキャストのグループアドレスではありません。"), this)),
      flrigSource_(new QRadioButton(QStringLiteral("FLRig (XML-RPC)"), this)),
      flrigAddress_(new QLineEdit(text::ToQString(current.flrigAddress), this)),
      flrigProblem_(new QLabel(QString::fromUtf8("ホスト:ポート の形ではありません。"), this)) {
    setObjectName(QStringLiteral("sourceChoice"));
    hamlibSource_->setObjectName(QStringLiteral("hamlibSource"));
    wsjtxSource_->setObjectName(QStringLiteral("wsjtxSource"));
    auto* sources = new QButtonGroup(this);
    sources->addButton(hamlibSource_);
    sources->addButton(wsjtxSource_);
    flrigSource_->setObjectName(QStringLiteral("flrigSource"));
    sources->addButton(flrigSource_);
    const auto buttonOf = [this](RigSource source) {
        switch (source) {
            case RigSource::Wsjtx:
                return wsjtxSource_;
            case RigSource::Flrig:
                return flrigSource_;
            case RigSource::Hamlib:
                break;
        }
        return hamlibSource_;
    };
    for (QAbstractButton* button : sources->buttons()) button->setVisible(false);
    for (RigSource source : RigSourcesOnThisSystem()) buttonOf(source)->setVisible(true);
    buttonOf(RigSourceRunsHere(current.source) ? current.source : RigSource::Hamlib)->setChecked(true);

    udpPort_->setObjectName(QStringLiteral("udpPortEdit"));
    udpPort_->setRange(1, 65535);
    udpPort_->setValue(current.udpPort);
    udpGroup_->setObjectName(QStringLiteral("udpGroupEdit"));
    udpGroup_->setPlaceholderText(QString::fromUtf8("空欄: 127.0.0.1 で受信   例: 239.255.0.1"));
    groupProblem_->setObjectName(QStringLiteral("udpGroupProblem"));
    flrigAddress_->setObjectName(QStringLiteral("flrigAddressEdit"));
    flrigAddress_->setPlaceholderText(
        QString::fromUtf8("ホスト:ポート   既定: %1").arg(QLatin1String(kFlrigDefaultAddress)));
    flrigProblem_->setObjectName(QStringLiteral("flrigAddressProblem"));

    auto* choice = new QHBoxLayout;
    choice->addWidget(hamlibSource_);
    choice->addWidget(wsjtxSource_);
    choice->addWidget(flrigSource_);
    choice->addStretch(1);
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QString::fromUtf8("取り込み元"), choice);
    form->addRow(QString::fromUtf8("UDP ポート"), udpPort_);
    form->addRow(QString::fromUtf8("マルチキャスト グループ"), udpGroup_);
    form->addRow(QString(), groupProblem_);
    form->addRow(QString::fromUtf8("FLRig のアドレス"), flrigAddress_);
    form->addRow(QString(), flrigProblem_);

    connect(sources, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (!checked) return;
        ShowState();
        emit changed();
    });
    connect(udpPort_, &QSpinBox::valueChanged, this, &RigSourceChoice::changed);
    for (QLineEdit* edit : {udpGroup_, flrigAddress_}) {
        connect(edit, &QLineEdit::textChanged, this, [this] {
            ShowState();
            emit changed();
        });
    }
    ShowState();
}

RigSource RigSourceChoice::source() const {
    if (wsjtxSource_->isChecked()) return RigSource::Wsjtx;
    if (flrigSource_->isChecked()) return RigSource::Flrig;
    return RigSource::Hamlib;
}

bool RigSourceChoice::acceptable() const {
    switch (source()) {
        case RigSource::Wsjtx: {
            const QString group = udpGroup_->text().trimmed();
            return group.isEmpty() || QHostAddress(group).isMulticast();
        }
        case RigSource::Flrig: {
            const QString address = flrigAddress_->text().trimmed();
            return address.isEmpty() ||
                   ParseNetworkAddress(text::ToCp932(address), kFlrigDefaultTcpPort).has_value();
        }
        case RigSource::Hamlib:
            break;
    }
    return true;
}

void RigSourceChoice::WriteInto(RigSettings& settings) const {
    settings.source = source();
    settings.udpPort = udpPort_->value();
    settings.udpGroup = text::ToCp932(udpGroup_->text().trimmed());
    const QString flrig = flrigAddress_->text().trimmed();
    settings.flrigAddress = flrig.isEmpty() ? std::string(kFlrigDefaultAddress) : text::ToCp932(flrig);
}

void RigSourceChoice::ShowState() {
    const bool wsjtx = source() == RigSource::Wsjtx;
    udpPort_->setEnabled(wsjtx);
    udpGroup_->setEnabled(wsjtx);
    groupProblem_->setVisible(wsjtx && !acceptable());
    const bool flrig = source() == RigSource::Flrig;
    flrigAddress_->setEnabled(flrig);
    flrigProblem_->setVisible(flrig && !acceptable());
}

}  // namespace korvex::rig
