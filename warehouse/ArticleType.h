#pragma once

/**
    The article types (ids of table `tip`) whose articles the warehouse forms
    and browsers treat apart: an article made from a wine batch, which takes
    its name, variety and colour from the batch, and the kit, whose stored lots
    carry a bill of materials.
*/
class ArticleType
{
public:
    static constexpr int batch = 2, kit = 3;
};
