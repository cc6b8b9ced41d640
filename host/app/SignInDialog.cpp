/*
 * Collects an operator number and a password and hands them to the service connection, which
 * decides. The constructor fills the operator box from the connection's demo list and from any
 * operator already signed in. Pressing OK leads to accept(), which checks the input locally before
 * making the service call; the dialog closes only when the call succeeds.
 */
#include "app/SignInDialog.h"

#include "app/ServiceConnection.h"
#include "qvLib/qvMsgBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <optional>

namespace host {

namespace {

const QString kCaption = QStringLiteral("登录");

// The operator number at the start of the text ("1" or "1 张敏").
std::optional<int> operatorNumber(const QString& text) {
    // At most nine digits, so the number fits an int without overflow (999999999 at most). A space
    // or the end must follow: "12 x" gives 12, while "12x" and a ten-digit number give nothing.
    static const QRegularExpression number(QStringLiteral(R"(^\s*(\d{1,9})(\s|$))"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

QString demoText(const QList<DemoSignIn>& demo) {
    QString text = QStringLiteral("这是演示数据库，可用以下操作员登录：");
    for (const DemoSignIn& signIn : demo)
        text +=
            QStringLiteral("\n    %1 %2，密码 %3").arg(signIn.operatorId).arg(signIn.name, signIn.password);
    return text;
}

} // namespace

SignInDialog::SignInDialog(ServiceConnection& connection)
    : HostDialog(QStringLiteral("登录 - 银行存款计息设置"))
    , m_connection(connection) {
    auto* title = new QLabel(QStringLiteral("基金会计核算系统"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    title->setFont(titleFont);
    body()->addWidget(title);
    body()->addWidget(new QLabel(QStringLiteral("数据库：%1").arg(connection.databaseName())));

    auto* form = new QFormLayout;
    m_operator = new QComboBox;
    m_operator->setEditable(true);
    // Typed text is used as it stands and does not become a new entry of the list.
    m_operator->setInsertPolicy(QComboBox::NoInsert);
    m_operator->lineEdit()->setPlaceholderText(QStringLiteral("操作员编号"));
    m_password = new QLineEdit;
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("密码"));
    form->addRow(QStringLiteral("操作员(&U)："), m_operator);
    form->addRow(QStringLiteral("密码(&P)："), m_password);
    body()->addLayout(form);

    const QList<DemoSignIn> demo = connection.demoSignIns();
    for (const DemoSignIn& signIn : demo)
        m_operator->addItem(QStringLiteral("%1 %2").arg(signIn.operatorId).arg(signIn.name));
    // The combo box selects its first item when items are added to an empty list; this undoes
    // that, so no demo operator is preset.
    m_operator->setCurrentIndex(-1);
    // When someone signs in again, their number is already filled in; 0 means nobody has signed in
    // yet.
    if (connection.operatorId() > 0)
        m_operator->setEditText(QString::number(connection.operatorId()));
    if (!demo.isEmpty()) {
        m_demoHint = new QLabel(demoText(demo));
        m_demoHint->setTextInteractionFlags(Qt::TextSelectableByMouse);
        body()->addWidget(m_demoHint);
    }
    addButtons(QStringLiteral("登录"), QStringLiteral("取消"));
    finishLayout(QSize(380, 0));
}

// Each refusal shows its message and then puts the focus on the field to correct. The password is
// taken as typed, without trimming, so a single space counts as input.
bool SignInDialog::accept() {
    const std::optional<int> operatorId = operatorNumber(m_operator->currentText());
    if (!operatorId) {
        qvMsgBox(QStringLiteral("请输入操作员编号"), kCaption, MB_ICONWARNING);
        m_operator->setFocus();
        return false;
    }
    if (m_password->text().isEmpty()) {
        qvMsgBox(QStringLiteral("请输入密码"), kCaption, MB_ICONWARNING);
        m_password->setFocus();
        return false;
    }
    // Zero counts as success too; only a negative code is a refusal.
    const CallReply reply = m_connection.signIn(*operatorId, m_password->text());
    if (reply.code >= 0)
        return true;
    m_password->clear();
    // A refusal without a reason still needs some text to show.
    qvMsgBox(reply.error.isEmpty() ? QStringLiteral("登录失败") : reply.error, kCaption, MB_ICONWARNING);
    m_password->setFocus();
    return false;
}

} // namespace host
