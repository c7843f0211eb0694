"""One key at the key wait on a pseudo-terminal."""
import unittest

if __name__ == "__main__":
    unittest.main()
