// Read descriptors for libraries that take one: regular files only, found without case.
#include "compat/OsFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST(OsOpenReadDescriptor, OpensRegularFilesOnly) {
    TempDir dir;
    dir.Write("Chars/KFM.zip", "zip");
    dir.MakeFolder("folder");
    ASSERT_EQ(mkfifo((dir.Path() + "fifo").c_str(), 0600), 0);
    int fd = OsOpenReadDescriptor(dir.Path() + "chars\\kfm.ZIP");
    ASSERT_GE(fd, 0);
    char buffer[4] = {};
    EXPECT_EQ(read(fd, buffer, sizeof buffer), 3);
    EXPECT_EQ(write(fd, "x", 1), -1);  // read-only
    close(fd);
    for (const char* name : {"folder", "fifo", "missing"}) {
        EXPECT_EQ(OsOpenReadDescriptor(dir.Path() + name), -1) << name;  // and never blocks
    }
}
