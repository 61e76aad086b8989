// What a login or logout report does to the player's account state. Kept apart from the
// entry points so that the reports' transport (JNI, the desktop host) stays independent of
// the save-document code that applies them. Frame-loop thread only.
#pragma once

#include <string>

/// Stores the user id and applies the delivered document (empty: the account has none).
void applyLoginReport(int uid, const std::string& document);
/// Forgets the account.
void applyLogoutReport();
