/*
 * Forwards each integer preference call to engine::Prefs under the key from StoredKey, so "level"
 * is read, written, tested and deleted as "CryptoPrefs.level".
 */
#include "game/publisher/CryptoPrefs.h"

#include "engine/prefs/Prefs.h"

namespace kitrace {

int CryptoPrefs::GetInt(const std::string& key, int defaultValue) { return engine::Prefs::GetInt(StoredKey(key), defaultValue); }

void CryptoPrefs::SetInt(const std::string& key, int value) { engine::Prefs::SetInt(StoredKey(key), value); }

bool CryptoPrefs::HasKey(const std::string& key) { return engine::Prefs::HasKey(StoredKey(key)); }

void CryptoPrefs::DeleteKey(const std::string& key) { engine::Prefs::DeleteKey(StoredKey(key)); }

}  // namespace kitrace
