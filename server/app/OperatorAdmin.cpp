/*
 * Adds an operator in two stages: the checks and the rows go through a connection of its own, in
 * one write transaction, and the password then goes through the running service. Each refusal
 * fills the caller's error text and returns false, so that pointer must not be null.
 */
#include "app/OperatorAdmin.h"

#include "methods/MethodError.h"
#include "methods/SignIn.h"
#include "store/Database.h"
#include "store/SqlError.h"
#include "store/Transaction.h"
#include "transport/Service.h"

namespace server::OperatorAdmin {

bool addOperator(const QString& locator, Service& service, int operatorId, const QString& name, int rights,
                 const QString& password, QString* error) {
    // The length is taken before trimming, so surrounding spaces count towards the 100. Rights are
    // a sum of bits: 5 is modify (1) plus verify (4).
    if (operatorId <= 0 || name.trimmed().isEmpty() || name.size() > 100 || rights < 0 || rights > 7) {
        *error = QStringLiteral("操作员编号须为正整数，姓名不能为空（最多100个字符），权限为0到7");
        return false;
    }
    try {
        SignIn::requireAcceptable(password); // before the operator exists without one
        const std::unique_ptr<store::Database> db = store::Database::open(locator);
        // Write mode comes before the lookup, so no other writer can take the same number between
        // the check and the insert.
        store::Transaction transaction(*db, store::Transaction::Mode::Write);
        store::Statement existing = db->prepare("SELECT 1 FROM operator WHERE id = ?");
        existing.bind(1, operatorId);
        if (existing.step()) {
            *error = QStringLiteral("操作员%1已存在").arg(operatorId);
            return false;
        }
        db->prepare("INSERT INTO operator (id, name, active) VALUES (?, ?, 1)")
            .bind(1, operatorId)
            .bind(2, name.trimmed())
            .run();
        db->prepare("INSERT INTO form_grant (operator_id, form, rights) VALUES (?, 'YHCKJX', ?)")
            .bind(1, operatorId)
            .bind(2, rights)
            .run();
        // One grant row for each fund account set that exists at this moment; with none, nothing
        // is inserted.
        db->prepare("INSERT INTO fund_grant (operator_id, ztbh, form, rights) "
                    "SELECT ?, ztbh, 'YHCKJX', ? FROM fund_account")
            .bind(1, operatorId)
            .bind(2, rights)
            .run();
        transaction.commit();
    } catch (const MethodError& failure) {
        *error = failure.message();
        return false;
    } catch (const store::SqlError& failure) {
        *error = failure.operatorText();
        return false;
    }
    return service.setPassword(operatorId, password, error);
}

} // namespace server::OperatorAdmin
