// The main window's Hamlog button: show the reference list and fill it with
// what every running Hamlog answers.
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/KeyState.h"
#include "text/QtText.h"
#include "app/Unit1.h"
#include "hamlog/HamlogLink.h"
#include "hamlog/Unit2.h"

namespace {

// The reference list as the Hamlog link fills it.
class ReferenceListRows : public korvex::hamlog::ReferenceRowSink {
public:
    explicit ReferenceListRows(TForm2& list) : list_(list) {}
    void RemoveAllRows() override { list_.RemoveAllRows(); }
    void AddRow(const std::string& caption, const korvex::hamlog::QsoRow& fields) override {
        list_.AddRow(caption, fields);
    }
    int RowCount() const override { return list_.RowCount(); }
    void SelectRow(int index) override { list_.SelectRow(index); }

private:
    TForm2& list_;
};

}  // namespace

void TForm1::WireHamlog() {
    hamlogLink_ = std::make_shared<korvex::hamlog::HamlogLink>();
    connect(Button4, &QPushButton::clicked, this, [this] { Guarded([this] { Button4Click(Button4); }); });
}

void TForm1::Button4Click(QObject*) {
    if (services().keyState && services().keyState->ShiftAndCtrlDown()) refListColumns.ResetToDefaults();
    if (Form2 == nullptr) return;
    // A list already open keeps its caption and column widths.
    Form2->show();
    Form2->raise();
    Form2->activateWindow();
    QueryHamlog();
}

void TForm1::QueryHamlog() {
    // No transport: no Hamlog can be running, and the list keeps its rows.
    const auto transport = services().hamlogTransport;
    if (!transport || Form2 == nullptr) return;
    ReferenceListRows rows(*Form2);
    hamlogLink_->Query(*transport, rows);
    if (hamlogLink_->hamlogWindowCount() > 0) {
        Memo1->setPlainText(korvex::text::ToQString(hamlogLink_->lastCutAnswer()));
    }
}
