#pragma once

/// Whether the session's records (scores, coins, planes, settings) reach the store's file, told to the
/// player: a toast when they stop reaching it (a read-only file, a full disk, a store kept in memory) and
/// when they reach it again, and an error line with exit code 1 at the end of a session that lost them.
class UnsavedRecords {
public:
    /// After each frame's commit.
    void afterFrame();
    /// After the last commit: whether records were lost, said in one error line.
    bool lostAtEnd();

private:
    bool failing_ = false;
};
