#pragma once

/**
    The direction (`smer`) of a stock movement, as the rows of tables `prenos`
    and `pretok` and the transfers of the cellar hold it: into a stored lot or
    a vessel, or out of it.
*/
class StockDirection
{
public:
    static constexpr int into = 1, outOf = 2;
};
