#include "rules/ICard.h"

ICard::~ICard() = default;
