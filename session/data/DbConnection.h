#pragma once

#include "session/data/Dialect.h"
#include "session/data/RecordSet.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace tvrx {

class ConnectionLink;

// A connection to the pharmacy's database: SQLite (a file, the default) or PostgreSQL.
//
// ConnectionString takes one of
//     sqlite:///path/to/pharmacy.db      (or a bare path)
//     postgresql://user[:password]@host[:port]/database[?host=/socket/dir&option=value]
//
// Statements bind every value (Dialect::bindable); nothing is ever pasted into SQL text.
// Every statement primitive raises a tvrx::Failure with the platform's number:
//     lost link (the server went away, a closed socket)  0x80004005, and State() becomes 0
//     statement time-out (or a lock not granted in time)  0x80040E4A
//     violated constraint                                 0x80040E2F
//     any other error in a statement                      0x80040E14
// with the database's own text and SQL state in the description.
class DbConnection {
public:
    DbConnection();
    explicit DbConnection(const QString& connectionString);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    QString ConnectionString() const;
    // Fails with 3705 while the connection is open.
    void setConnectionString(const QString& connectionString);
    // Opens an SQLite file for reading only, creating nothing (the lookup file, which a
    // user who may not write its folder must still be able to open).
    void setReadOnly(bool readOnly);
    bool readOnly() const;
    // Seconds a statement may run (or wait for a lock) before it fails as timed out.
    void setCommandTimeout(int seconds);
    int commandTimeout() const;

    void Open();
    void Close();
    // 1 open, 0 closed.
    int State() const;

    Backend backend() const;
    const Dialect& dialect() const;
    // The name under which Qt keeps this connection; unique per object.
    QString name() const;

    // Runs a statement that returns no rows; returns the number of rows it changed.
    qint64 Execute(const QString& sql, const QVariantList& params = {});
    // Opens a read-only result holding all its rows.
    RecordSet OpenRecordSet(const QString& sql, const QVariantList& params = {});
    // The first column of the first row; null when there is no row.
    QVariant Scalar(const QString& sql, const QVariantList& params = {});
    // Opens an updatable result over one table: "SELECT columns FROM table [WHERE
    // condition]". columns is "*" or a list; when it lacks the table's key column
    // (TableRegistry), the key is fetched alongside so that Update and Delete find the row.
    RecordSet OpenUpdatable(const QString& table, const QString& columns = QStringLiteral("*"),
                            const QString& condition = {}, const QVariantList& params = {});

    // How many statements this object has sent to the database since it was made, the
    // ones Open sends to set up the session included; a statement refused before it was
    // sent (closed connection, test hook) is not counted. For measuring, not for logic.
    qint64 statementsRun() const;
    // How many times the connection has been opened: what was read over it before a
    // close and a reopen may be out of date.
    qint64 openings() const;

    // Test hook: the next statement on this connection fails with this number instead of
    // running. A lost link also closes the connection, as a real one does.
    void failNextStatement(long number);

private:
    std::shared_ptr<ConnectionLink> link_;
};

// The connection string without its password ("postgresql://user@host/db"), for outside
// components and messages; other strings are given back as they are.
QString withoutPassword(const QString& connectionString);

}  // namespace tvrx
