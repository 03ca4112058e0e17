#include "Invoice_base.h"

Invoice_base::Invoice_base (SQLtoXml* dataObject) : Furs (dataObject) {}

Invoice_base::~Invoice_base() = default;

void Invoice_base::processReply()
{
    checkErrors();
}
