// Another program at work on the database files of a working folder, for the
// tests of locked files and of a program killed in the middle of a write:
//
//   file_holder read FILE         holds a read transaction on FILE
//   file_holder write FILE        holds a write transaction on FILE
//   file_holder exclusive FILE    holds FILE locked for every other program
//   file_holder spill FOLDER      writes into the three files of FOLDER in one
//                                 transaction until part of it has reached the
//                                 files themselves, their journals holding
//                                 what they replaced
//
// Prints "held" once there, and stays until its standard input ends, then
// undoes its transaction; killed, it leaves what a killed program leaves.

#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

int fail(sqlite3 *db, const char *what)
{
    std::fprintf(stderr, "file_holder: %s: %s\n", what, db ? sqlite3_errmsg(db) : "cannot open");
    return 1;
}

bool run(sqlite3 *db, const std::string &sql)
{
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string quoted(std::string text)
{
    for (size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2))
        text.insert(at, 1, '\'');
    return "'" + text + "'";
}

// Rows large enough for the pages to leave a cache of a few pages, into a
// scratch table of each file: the transaction has to write them into the
// files before its end, after its journals are on the disk.
bool spill(sqlite3 *db, const std::string &folder)
{
    const std::string filler(2000, 'x');
    if (!run(db, "PRAGMA cache_size = 4") || !run(db, "ATTACH DATABASE " + quoted(folder + "/Dados.mdb") + " AS dados")
        || !run(db, "ATTACH DATABASE " + quoted(folder + "/Reports.mdb") + " AS reports")
        || !run(db, "PRAGMA dados.cache_size = 4") || !run(db, "PRAGMA reports.cache_size = 4") || !run(db, "BEGIN"))
        return false;
    for (int i = 0; i < 200; ++i) {
        const std::string name = quoted(filler + std::to_string(i));
        if (!run(db, "INSERT INTO main.TbAuxiliar (Nome) VALUES (" + name + ")")
            || !run(db, "INSERT INTO dados.TbAuxiliar1 (Nome) VALUES (" + name + ")")
            || !run(db, "INSERT INTO reports.\"TbActualização\" (Nome) VALUES (" + name + ")"))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: file_holder read|write|exclusive FILE | file_holder spill FOLDER\n");
        return 2;
    }
    const std::string how = argv[1];
    const std::string path = how == "spill" ? std::string(argv[2]) + "/Definições.mdb" : argv[2];
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return fail(db, path.c_str());
    bool held = false;
    if (how == "read")
        held = run(db, "BEGIN") && run(db, "SELECT count(*) FROM sqlite_master");
    else if (how == "write")
        held = run(db, "BEGIN IMMEDIATE");
    else if (how == "exclusive")
        held = run(db, "BEGIN EXCLUSIVE");
    else if (how == "spill")
        held = spill(db, argv[2]);
    if (!held)
        return fail(db, argv[1]);
    std::printf("held\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    run(db, "ROLLBACK");
    sqlite3_close(db);
    return 0;
}
