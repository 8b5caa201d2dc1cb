#include "support/DatabaseFixture.h"
#include "support/TvrxProgram.h"

#include <QTemporaryDir>

namespace tvrx {
namespace {

using test::programBuilt;
using test::runTvrx;

class InitCommandTest : public test::DatabaseFixture {};

TEST_P(InitCommandTest, CreatesThePharmacyAndLoadsTheSampleOnce) {
    if (!programBuilt()) GTEST_SKIP() << "the command-line host is not built";
    const QString patients = QStringLiteral("\n  PATIENT          12\n");
    const test::ExpectedRun runs[] = {
        {{"init", "--db", connectionString(), "--sample"},
         0,
         {"applied 001_initial", "Sample pharmacy: loaded", "Store: Cedar Hollow Pharmacy",
          patients},
         ""},
        {{"init", "--db=" + connectionString(), "--sample"},
         0,
         {"up to date", "Sample pharmacy: not loaded", patients},
         ""},
    };
    test::expectRuns(runs);
    const test::ProgramRun fromEnvironment = runTvrx({"init"}, connectionString());
    EXPECT_EQ(fromEnvironment.exitCode, 0) << fromEnvironment.err.toStdString();
    EXPECT_TRUE(fromEnvironment.out.contains(QStringLiteral("up to date")))
        << "the database from TVRX_DB";
}

TVRX_BACKENDS(InitCommandTest);

TEST(InitCommand, RefusesUnreachableDatabases) {
    if (!programBuilt()) GTEST_SKIP() << "the command-line host is not built";
    QTemporaryDir folder;
    const struct {
        QString database;
        const char* err;
    } cases[] = {
        {folder.filePath("no/such/folder/a.db"), "cannot open the database"},
        {"postgresql://nobody:secret@127.0.0.1:1/none",
         "cannot open the database postgresql://nobody@127.0.0.1:1/none"},
        {"mysql://host/db", "cannot open the database"},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run = runTvrx({"init", "--db", c.database});
        const std::string shown = c.database.toStdString();
        EXPECT_EQ(run.exitCode, 1) << shown;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.err)))
            << shown << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("secret"))) << shown;
        EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << shown << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << shown << ": " << run.out.toStdString();
    }
}

}  // namespace
}  // namespace tvrx
