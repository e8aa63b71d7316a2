/*
 * Keeps the maker in a function-local static, built on first use, so setting it never depends on
 * initialisation order.
 */
#include "app/PageFactory.h"

namespace {
PageFactory::Maker& FirstPageMaker()
{
    static PageFactory::Maker maker;
    return maker;
}
}

void PageFactory::SetFirstPage(Maker maker)
{
    FirstPageMaker() = std::move(maker);
}

WizardPage* PageFactory::CreateFirstPage(WizardPage* owner)
{
    return FirstPageMaker() ? FirstPageMaker()(owner) : nullptr;
}
