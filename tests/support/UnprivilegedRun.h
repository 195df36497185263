#pragma once
// Rows about files a player cannot read or folders a player cannot write mean nothing to root,
// which reads and writes everything. Such a row calls ranAsUnprivilegedUser() first:
//
//     if (unprivileged::ranAsUnprivilegedUser())
//         return;
//
// As root it runs the same row again in a fresh copy of the test program that has dropped to the
// user "nobody" (with a home, a runtime folder and temporary folders of that user), reports that
// run's failure as the row's own, and returns true. As any other user it returns false and the
// row runs in this process.

#include <source_location>

namespace unprivileged {

bool ranAsUnprivilegedUser(std::source_location calledAt = std::source_location::current());

} // namespace unprivileged
