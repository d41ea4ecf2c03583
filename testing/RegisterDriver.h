#pragma once
// Test support: one running copy of the program for the tests that kill it
// mid-write or run two copies over one register, driven by command lines.
//
// runRegisterDriver opens the real main window over <run directory>/test.sdb
// (after login: the login window has nothing to do with these tests), with a
// fixed clock (15 June 2024) and a recording messenger that answers Yes to
// every question. lockWaitMs sets how long the register waits for another
// copy's lock. It prints "ready" and then works through commands read from
// standard input, one line each, fields separated by tabs; every command is
// answered by one line on standard output, flushed at once:
//
//   add  category received start name quantity cost department
//        -> "add <name> <标签10> <messages>"   fills the record page, 添加
//   pick name -> "pick <name> <row>"      views the asset's category and puts
//        the grid cursor on its line (row -1: not in any grid)
//   modify  category received start name quantity cost department
//        -> "modify <messages>"          fills the record page, 修改
//   delete -> "delete <messages>"        删除本条记录 on the picked line
//   page n -> "page <n>"                 opens page n of the tab band
//   choose list item -> "choose <item>"  chooses an item of a drop-down list
//   refresh -> "refresh"                 刷新显示: today's schedule, recomputed
//   departments n1 .. n6 -> "departments <messages> <headings>"   部门设置,
//        保存修改; headings: the department headings of the first grid
//   hold write|read ms -> "holding <begun>", then "hold <committed>"   a
//        transaction of this copy that holds the write lock (as a long write
//        would) or a read lock (as a long read would) for ms milliseconds
//   close -> "close <messages>"          closes the main window and exits
//
// <messages> are the texts of the message boxes shown by the command, joined
// by "|", as are the headings. The dates are typed as 2024年5月17日.
//
// It runs in a process of its own with a QApplication: the executable
// fa-register-driver, or a child forked from a test (DriverProcess) that
// made its QApplication before. It returns when the input ends or after
// close, with the exit status.

#include <QString>

namespace fa {

int runRegisterDriver(const QString& runDirectory, int lockWaitMs);

// Opens and closes the window once over runDirectory, so that what every
// window loads on first use (fonts, styles, plug-ins) is loaded already in
// the children a test forks afterwards.
void warmUpRegisterDriver(const QString& runDirectory);

}  // namespace fa
