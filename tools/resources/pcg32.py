"""PCG32 (XSH RR variant), written out so the generated assets never depend on the
algorithm behind Python's `random`, which may change between releases."""

_MASK64 = (1 << 64) - 1
_MASK32 = (1 << 32) - 1
_MULTIPLIER = 6364136223846793005


class Pcg32:
    def __init__(self, seed: int, stream: int) -> None:
        self._increment = ((stream << 1) | 1) & _MASK64
        self._state = 0
        self.next_u32()
        self._state = (self._state + seed) & _MASK64
        self.next_u32()

    def next_u32(self) -> int:
        old = self._state
        self._state = (old * _MULTIPLIER + self._increment) & _MASK64
        xorshifted = (((old >> 18) ^ old) >> 27) & _MASK32
        rotation = old >> 59
        return ((xorshifted >> rotation) | (xorshifted << ((-rotation) & 31))) & _MASK32

    def next_byte(self) -> int:
        # The top bits of PCG output are the best mixed.
        return self.next_u32() >> 24

    def next_unit(self) -> float:
        """Uniform in [0, 1): exact, since 2**-32 scaling of an integer is exact."""
        return self.next_u32() / 4294967296.0
