// Test helper: "ado_commit_crash_writer FOLDER ID STEP" writes row ID into tbCrash of three
// hospital databases in one transaction and kills itself (SIGKILL) just before the STEP-th
// write, sync, truncation or deletion of a file during the commit. It exits 0 when the commit
// ended before that step, 1 on any failure.
#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

// The file operations that change what is on disk are counted while armed.
bool armed = false;
// Set to STEP just before the commit and counted down by step(). With 3, two operations go through
// and the process dies before the third. If the commit needs fewer operations than STEP, zero is
// not reached and the program ends normally.
long stepsLeft = 0;
sqlite3_vfs *real = nullptr;
// SQLite keeps the pointer it is given at registration, so this has to live as long as the
// process.
sqlite3_vfs shim;

void step()
{
    // Testing armed first keeps operations outside the commit from using up the count. SIGKILL
    // cannot be caught, so no destructor or rollback runs and the files stay as they are at that
    // moment.
    if (armed && --stepsLeft == 0)
        kill(getpid(), SIGKILL);
}

// SQLite knows only the base, which must stay the first member for the casts between the two
// pointer types to work. The inner file lies in the same memory block, so it is not freed
// separately.
struct ShimFile
{
    sqlite3_file base;
    sqlite3_file *inner;
};

sqlite3_file *innerOf(sqlite3_file *file)
{
    return reinterpret_cast<ShimFile *>(file)->inner;
}

int shimClose(sqlite3_file *file)
{
    return innerOf(file)->pMethods->xClose(innerOf(file));
}

// Reads, locks and queries change no file content, so they are passed on without being counted.
int shimRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    return innerOf(file)->pMethods->xRead(innerOf(file), buffer, amount, offset);
}

int shimWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    // Counts before passing the call on, so the operation that uses up the count is not carried
    // out.
    step();
    return innerOf(file)->pMethods->xWrite(innerOf(file), buffer, amount, offset);
}

int shimTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    step();
    return innerOf(file)->pMethods->xTruncate(innerOf(file), size);
}

int shimSync(sqlite3_file *file, int flags)
{
    step();
    return innerOf(file)->pMethods->xSync(innerOf(file), flags);
}

int shimFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return innerOf(file)->pMethods->xFileSize(innerOf(file), size);
}

int shimLock(sqlite3_file *file, int level)
{
    return innerOf(file)->pMethods->xLock(innerOf(file), level);
}

int shimUnlock(sqlite3_file *file, int level)
{
    return innerOf(file)->pMethods->xUnlock(innerOf(file), level);
}

int shimCheckReservedLock(sqlite3_file *file, int *result)
{
    return innerOf(file)->pMethods->xCheckReservedLock(innerOf(file), result);
}

int shimFileControl(sqlite3_file *file, int op, void *argument)
{
    return innerOf(file)->pMethods->xFileControl(innerOf(file), op, argument);
}

int shimSectorSize(sqlite3_file *file)
{
    return innerOf(file)->pMethods->xSectorSize(innerOf(file));
}

int shimDeviceCharacteristics(sqlite3_file *file)
{
    return innerOf(file)->pMethods->xDeviceCharacteristics(innerOf(file));
}

// Version 1: no shared memory, so no write-ahead log through this file system.
const sqlite3_io_methods shimMethods = {
    1,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

int shimOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *own = reinterpret_cast<ShimFile *>(file);
    // The real file object starts right behind this struct, in the room that installShim() asks
    // for through szOsFile.
    own->inner = reinterpret_cast<sqlite3_file *>(own + 1);
    own->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, own->inner, flags, outFlags);
    // SQLite calls xClose after an open only if pMethods is set, even when the open failed.
    // Following the inner file closes it exactly when it needs closing.
    if (own->inner->pMethods)
        own->base.pMethods = &shimMethods;
    return rc;
}

int shimDelete(sqlite3_vfs *, const char *name, int syncFolder)
{
    step();
    return real->xDelete(real, name, syncFolder);
}

void installShim()
{
    real = sqlite3_vfs_find(nullptr);
    // The copy keeps the real functions for everything that is not replaced below.
    shim = *real;
    shim.iVersion = 1;
    shim.zName = "veku-crash";
    shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + real->szOsFile;
    shim.xOpen = shimOpen;
    shim.xDelete = shimDelete;
    // The 1 makes this the default file system, so connections opened without naming one go
    // through it.
    sqlite3_vfs_register(&shim, 1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER ID STEP\n", argv[0]);
        return 1;
    }
    // Has to come before the connection opens, because a file keeps the file system it was opened
    // with.
    installShim();
    try {
        ado::Connection connection;
        connection.Open(u"Engine=SQLite;Data Folder="_s + QString::fromLocal8Bit(argv[1]));
        const int id = std::atoi(argv[2]);
        ado::Transaction transaction(connection);
        for (const QString &database : {u"CLINICAL_AREA"_s, u"PATIENT_DATA"_s, u"BILLING"_s})
            connection.Execute(u"INSERT INTO %1.tbCrash (ID, Payload) VALUES (?, ?)"_s.arg(database),
                               {id, QString(2000, u'x')});
        // Set after the inserts, so STEP counts from the first file operation of the commit.
        stepsLeft = std::atol(argv[3]);
        armed = true;
        transaction.commit();
        // Closing the connection may touch files again, and that must not count.
        armed = false;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
