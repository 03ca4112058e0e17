#pragma once

#include "ArtikelRecord.h"

class SQLtoXml;

/**
    The two questions the stored-lot forms ask of table `artikel` before they
    make or use an article. Each runs one query on the given data object (so
    it may run inside the caller's table locks), or, without one, on a
    connection of its own made for the call. Message thread or any one thread
    that owns the data object.
*/

/** The article row with the same name, type, link and unit among those with
    parent 1: its id when it is active, minus its id when it is not, 0 when
    there is none or the query failed. When several rows match, an active one
    is preferred, and among those of the same state the lowest id. */
int findArtikel (const artikel& article, SQLtoXml* data = nullptr);

/** Whether the article can no longer be used: false only when its `active`
    was read and is above 0 (a missing row or a failed query gives true). */
bool isArtikelInactive (int id, SQLtoXml* data = nullptr);
