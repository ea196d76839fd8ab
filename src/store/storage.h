#pragma once

#include "download/installer.h"
#include "store/catalog.h"
#include "store/db/connection.h"

// The library store: the one SQLite connection, the working catalog and the self-update state.
// Every use after opening goes through the storage lock.
class Storage {
 public:
  db::Connection connection;
  Catalog catalog;
  update::Installer installer;
};
