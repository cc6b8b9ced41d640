#pragma once

#include "server/ServerFixture.h"
#include "server/TestDatabase.h"
#include "server/network/ServerProcess.h"
#include "transport/HttpClient.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace server::test {

// A fresh demo database (SQLite file or PostgreSQL schema, as the run asks) for servers to serve.
class NetworkFixture : public ::testing::Test {
protected:
    void SetUp() override;
    std::unique_ptr<ServerProcess> startServer(const QStringList& extra = {});
    std::unique_ptr<HttpClient> signedIn(const ServerProcess& server, int operatorId);
    std::unique_ptr<store::Database> openDatabase() const;
    // The settings' rows agree with their states: a pending row exactly in states 2, 3 and 4,
    // a stored row in every state but 2, pending rate items only in state 3.
    void expectSettingsConsistent();
    // The tier floors (in 1/10000) of a setting's working rate items.
    std::set<std::int64_t> rateFloors(int bh);
    // Successful writes of one method on record.
    std::int64_t successesOnRecord(const char* method);

    QTemporaryDir m_dir;
    std::unique_ptr<TestDatabase> m_database;
};

} // namespace server::test
